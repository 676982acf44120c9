#include "ProgramFile.h"

#include "ModuleFile_win.h"

#include <QDir>

// Windows always starts the file itself: its name without ".exe" is the
// name the program was called by.
QString programShortName()
{
    QString name = QDir::fromNativeSeparators(moduleFilePath(nullptr)).section(u'/', -1);
    if (name.endsWith(QLatin1StringView(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}
