#include "ProgramFile.h"

#include <QDir>

#include <string>

#include <windows.h>

namespace {

QString programFilePath()
{
    // Long paths may exceed MAX_PATH; the buffer grows until the name fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (size == 0)
            return {};
        if (size < buffer.size())
            return QDir::fromNativeSeparators(QString::fromWCharArray(buffer.data(), size));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

// Windows always starts the file itself: its name without ".exe" is the
// name the program was called by.
QString programShortName()
{
    QString name = programFilePath().section(u'/', -1);
    if (name.endsWith(QLatin1StringView(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}
