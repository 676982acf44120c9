/*
 * Windows helpers that turn an error code into a one-line system message, convert a name into a
 * wide string with backslash separators, and write a whole buffer to a handle in chunks, stopping
 * at the first failure.
 */
#include "WindowsIo_win.h"

#include <QDir>

#include <algorithm>

QString windowsError(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    // A zero length means no message was found, so the number itself is reported.
    QString message = length ? QString::fromWCharArray(text, qsizetype(length)).trimmed()
                             : QStringLiteral("Windows error %1").arg(error);
    LocalFree(text);
    // One line, like every other message, without the sentence's full stop.
    if (message.endsWith(u'.'))
        message.chop(1);
    return message;
}

std::wstring wideName(const QString &name)
{
    return QDir::toNativeSeparators(name).toStdWString();
}

DWORD writeAllToHandle(HANDLE handle, QByteArrayView bytes)
{
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        // Each chunk is capped at 1 MiB so the count always fits in a DWORD.
        if (!WriteFile(handle, at, DWORD(std::min<qsizetype>(left, 1 << 20)), &written, nullptr))
            return GetLastError();
        // A write that moves nothing would loop forever, so it is reported as a fault.
        if (written == 0)
            return ERROR_WRITE_FAULT;
        at += written;
        left -= written;
    }
    return ERROR_SUCCESS;
}
