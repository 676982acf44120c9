/*
 * Implements FileReadSystem on Windows, with a HANDLE carried in an intptr_t. THandle owns each
 * handle so that every early return closes it; open releases the handle into the result only on
 * success. Directories are refused for either kind, and other non-disk handles only for
 * RegularOnly. The identity is the volume serial number paired with the 64-bit file index.
 */
#include "FileReadSystem.h"

#include "WindowsIo_win.h"

namespace {

// Closes the handle however the call ends.
class THandle
{
public:
    explicit THandle(HANDLE handle) : FHandle(handle) {}
    ~THandle()
    {
        if (isValid())
            CloseHandle(FHandle);
    }
    THandle(const THandle &) = delete;
    THandle &operator=(const THandle &) = delete;
    bool isValid() const { return FHandle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return FHandle; }
    // Gives up ownership, so the destructor leaves the handle open for the caller.
    HANDLE release()
    {
        const HANDLE handle = FHandle;
        FHandle = INVALID_HANDLE_VALUE;
        return handle;
    }

private:
    HANDLE FHandle;
};

// FILE_FLAG_BACKUP_SEMANTICS lets CreateFileW open a directory, so open can refuse it with the
// directory message.
HANDLE openShared(const QString &name, DWORD access)
{
    // Others may go on reading, writing or renaming it meanwhile, as on Linux.
    return CreateFileW(wideName(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::optional<TFileIdentity> identityOf(HANDLE handle)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle, &information))
        return std::nullopt;
    return TFileIdentity{information.dwVolumeSerialNumber,
                         (quint64(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

} // namespace

std::optional<TFileIdentity> FileReadSystem::identityOf(const QString &name)
{
    // Access 0 asks for no read or write rights, only enough to query the file's information.
    const THandle file(openShared(name, 0));
    if (!file.isValid())
        return std::nullopt;
    return ::identityOf(file.get());
}

TOpenedFile FileReadSystem::open(const QString &name, TFileKind kind)
{
    TOpenedFile result;
    THandle file(openShared(name, GENERIC_READ));
    if (!file.isValid()) {
        result.error = windowsError(GetLastError());
        return result;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    // Pipes and consoles are not FILE_TYPE_DISK; only disk files are checked for being a directory
    // and have their size read.
    const bool onDisk = GetFileType(file.get()) == FILE_TYPE_DISK;
    if (onDisk && GetFileInformationByHandle(file.get(), &information)
        && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        result.refusal = TFileRefusal::Directory;
        return result;
    }
    if (kind == TFileKind::RegularOnly && !onDisk) {
        result.refusal = TFileRefusal::NotRegular;
        return result;
    }
    result.identity = ::identityOf(file.get());
    LARGE_INTEGER fileSize{};
    // Only a positive size is recorded, as on POSIX.
    if (onDisk && GetFileSizeEx(file.get(), &fileSize) && fileSize.QuadPart > 0)
        result.size = qint64(fileSize.QuadPart);
    result.handle = reinterpret_cast<std::intptr_t>(file.release());
    return result;
}

qint64 FileReadSystem::readSome(std::intptr_t handle, char *into, qint64 size, QString &error)
{
    DWORD got = 0;
    // DWORD(size) holds any request, since readFileBounded asks for at most 65536 bytes at a time.
    if (!ReadFile(reinterpret_cast<HANDLE>(handle), into, DWORD(size), &got, nullptr)) {
        const DWORD failure = GetLastError();
        // The writer of a pipe has finished.
        if (failure == ERROR_BROKEN_PIPE || failure == ERROR_HANDLE_EOF)
            return 0;
        error = windowsError(failure);
        return -1;
    }
    return qint64(got);
}

void FileReadSystem::close(std::intptr_t handle)
{
    CloseHandle(reinterpret_cast<HANDLE>(handle));
}
