#include "FileWriteSystem.h"

#include "WindowsIo_win.h"

#include <QRandomGenerator>

#include <algorithm>
#include <mutex>

namespace {

// The temporary file being written, removed by the handler of Ctrl+C, a
// closed console window or a log-off, which end the tool without a
// destructor running. The handler runs on a thread of its own.
std::mutex gTemporaryLock;
std::wstring gTemporary;

BOOL WINAPI removeTemporary(DWORD)
{
    const std::lock_guard lock(gTemporaryLock);
    if (!gTemporary.empty())
        DeleteFileW(gTemporary.c_str());  // opened for sharing deletion: gone once the tool ends
    return FALSE;  // and then ends as it would have
}

class TTemporaryGuard
{
public:
    explicit TTemporaryGuard(const std::wstring &name)
    {
        {
            const std::lock_guard lock(gTemporaryLock);
            gTemporary = name;
        }
        SetConsoleCtrlHandler(removeTemporary, TRUE);
    }
    ~TTemporaryGuard()
    {
        SetConsoleCtrlHandler(removeTemporary, FALSE);
        const std::lock_guard lock(gTemporaryLock);
        gTemporary.clear();
    }
    TTemporaryGuard(const TTemporaryGuard &) = delete;
    TTemporaryGuard &operator=(const TTemporaryGuard &) = delete;
};

QString writeAll(HANDLE handle, QByteArrayView bytes)
{
    const DWORD error = writeAllToHandle(handle, bytes);
    return error == ERROR_SUCCESS ? QString() : windowsError(error);
}

// A device (NUL, CON, a COM port) or a pipe is written into: there is no
// file to replace.
std::optional<QString> writeInto(HANDLE handle, QByteArrayView bytes)
{
    QString error = writeAll(handle, bytes);
    if (!CloseHandle(handle) && error.isEmpty())
        error = windowsError(GetLastError());
    if (!error.isEmpty())
        return error;
    return std::nullopt;
}

// A name beside the target, within the 255 characters a name may have.
std::wstring temporaryName(const std::wstring &target)
{
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
    std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);
    const std::wstring suffix = L"." + QString::number(QRandomGenerator::system()->generate() % 1000000)
                                          .rightJustified(6, u'0').toStdWString();
    const std::size_t room = 255 - 1 - suffix.size();
    if (name.size() > room) {
        name.resize(room);
        // Never cut a surrogate pair in two.
        if (!name.empty() && QChar::isHighSurrogate(char16_t(name.back())))
            name.pop_back();
    }
    return folder + L"." + name + suffix;
}

std::optional<QString> replace(const std::wstring &target, bool exists, QByteArrayView bytes)
{
    for (int attempt = 0;; ++attempt) {
        const std::wstring temporary = temporaryName(target);
        const TTemporaryGuard guard(temporary);
        const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS && attempt < 100)
                continue;
            return windowsError(error);
        }
        QString error = writeAll(file, bytes);
        // All of it on the disk before it takes the target's place.
        if (error.isEmpty() && !FlushFileBuffers(file))
            error = windowsError(GetLastError());
        LARGE_INTEGER size{};
        if (error.isEmpty() && (!GetFileSizeEx(file, &size) || size.QuadPart != bytes.size()))
            error = windowsError(ERROR_WRITE_FAULT);
        if (!CloseHandle(file) && error.isEmpty())
            error = windowsError(GetLastError());
        // ReplaceFileW keeps the old file's attributes and permissions.
        if (error.isEmpty() && exists
            && !ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS
                             | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)
            && !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            error = windowsError(GetLastError());
        if (error.isEmpty() && !exists
            && !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH))
            error = windowsError(GetLastError());
        if (!error.isEmpty()) {
            DeleteFileW(temporary.c_str());
            return error;
        }
        return std::nullopt;
    }
}

} // namespace

// Windows has no mode bits to carry over: a replaced file keeps its own
// attributes, a new one gets the folder's.
std::optional<QString> FileWriteSystem::writeFileReplacing(const QString &path, QByteArrayView bytes,
                                                           std::optional<mode_t>)
{
    std::wstring target = wideName(path);
    const HANDLE existing = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE
                                        | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return replace(target, false, bytes);
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return directoryMessage();
        return windowsError(error);
    }
    if (GetFileType(existing) != FILE_TYPE_DISK)
        return writeInto(existing, bytes);
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(existing, &information) && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        CloseHandle(existing);
        return directoryMessage();
    }
    // A link is followed: its target is replaced and the link stays.
    wchar_t resolved[32768];
    const DWORD length = GetFinalPathNameByHandleW(existing, resolved, DWORD(std::size(resolved)), FILE_NAME_NORMALIZED);
    CloseHandle(existing);
    if (length > 0 && length < std::size(resolved))
        target.assign(resolved, length);
    return replace(target, true, bytes);
}
