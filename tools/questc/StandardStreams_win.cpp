#include "StandardStreams.h"

#include "FileName.h"
#include "ModuleFile_win.h"
#include "ProgramFile.h"
#include "WindowsIo_win.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool isConsole(HANDLE handle)
{
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

// A console shows UTF-16 whatever its code page; the bytes the tool writes
// are UTF-8, and a character may be cut between two writes.
QString writeToConsole(HANDLE handle, QStringDecoder &decoder, QByteArrayView bytes)
{
    const QString text = decoder.decode(bytes);
    const wchar_t *at = reinterpret_cast<const wchar_t *>(text.utf16());
    qsizetype left = text.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 16384));
        if (!WriteConsoleW(handle, at, chunk, &written, nullptr))
            return windowsError(GetLastError());
        at += written;
        left -= written;
    }
    return {};
}

QString writeToFile(HANDLE handle, QByteArrayView bytes)
{
    const DWORD error = writeAllToHandle(handle, bytes);
    // A pipe whose reader went away.
    if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE)
        return brokenPipeMessage();
    return error == ERROR_SUCCESS ? QString() : windowsError(error);
}

} // namespace

QString StandardStreamsSystem::writeAll(TStandardStream::TWhich which, QByteArrayView bytes)
{
    static QStringDecoder outText(QStringDecoder::Utf8);
    static QStringDecoder errorText(QStringDecoder::Utf8);
    const bool output = which == TStandardStream::TWhich::Output;
    const HANDLE handle = GetStdHandle(output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return closedStreamMessage();
    if (isConsole(handle))
        return writeToConsole(handle, output ? outText : errorText, bytes);
    return writeToFile(handle, bytes);
}

qint64 StandardStreamsSystem::readSome(char *into, qint64 size, QString &failure)
{
    const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return 0;
    if (isConsole(handle)) {
        // Typed text arrives as UTF-16; the line reader takes UTF-8. A UTF-8
        // character is at most 3 bytes for each UTF-16 unit.
        std::vector<wchar_t> typed(std::size_t(std::max<qint64>(size / 3, 1)));
        DWORD got = 0;
        if (!ReadConsoleW(handle, typed.data(), DWORD(typed.size()), &got, nullptr)) {
            failure = windowsError(GetLastError());
            return -1;
        }
        const QByteArray utf8 = QString::fromWCharArray(typed.data(), qsizetype(got)).toUtf8();
        // Ctrl+Z at the start of a line ends console input.
        if (utf8.startsWith('\x1a'))
            return 0;
        std::memcpy(into, utf8.constData(), std::size_t(utf8.size()));
        return utf8.size();
    }
    DWORD got = 0;
    if (!ReadFile(handle, into, DWORD(std::min<qint64>(size, 1 << 20)), &got, nullptr)) {
        const DWORD error = GetLastError();
        // The writer of a pipe has finished.
        if (error == ERROR_BROKEN_PIPE)
            return 0;
        failure = windowsError(error);
        return -1;
    }
    return qint64(got);
}

// Windows hands a program its command line as UTF-16: Qt reads that, so
// Russian names arrive whole whatever the system's code page.
QStringList commandLineArguments(int, char *[])
{
    QStringList arguments = QCoreApplication::arguments();
    if (!arguments.isEmpty())
        arguments.removeFirst();
    return arguments;
}

void prepareStandardStreams()
{
}

const char *calledName()
{
    static const QByteArray name = [] {
        const QString called = programShortName();
        return called.isEmpty() ? QByteArray("osricvantle-quest") : called.toLocal8Bit();
    }();
    return name.constData();
}

QString toolCommand()
{
    const QString tool = QDir::toNativeSeparators(moduleFilePath(nullptr));
    if (tool.isEmpty())
        return QString::fromLocal8Bit(calledName());
    wchar_t shortPath[32768];
    const DWORD shortLength = GetShortPathNameW(wideName(tool).c_str(), shortPath, DWORD(std::size(shortPath)));
    const QString shortTool = shortLength > 0 && shortLength < std::size(shortPath)
                                  ? QString::fromWCharArray(shortPath, qsizetype(shortLength))
                                  : QString();
    return windowsToolCommand(tool, QDir::toNativeSeparators(QDir::currentPath()), shortTool);
}

bool startedInOwnConsole()
{
    // A console made for the tool lists the tool alone; one of cmd or
    // PowerShell lists the shell too. A program that starts the tool with
    // pipes, or with a console that has no window, is no one at a keyboard.
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1 && GetConsoleWindow() != nullptr
           && isConsole(GetStdHandle(STD_INPUT_HANDLE)) && isConsole(GetStdHandle(STD_OUTPUT_HANDLE));
}

void waitForKeyPress()
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!isConsole(input))
        return;
    // Keys pressed before the question are not its answer.
    FlushConsoleInputBuffer(input);
    for (;;) {
        INPUT_RECORD record{};
        DWORD got = 0;
        if (!ReadConsoleInputW(input, &record, 1, &got) || got == 0)
            return;
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown)
            return;
    }
}
