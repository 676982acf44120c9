#include "WindowsIo_win.h"

#include <QDir>

QString windowsError(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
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
