#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Whether the build was given the portable game to install (OSRIC_PORTABLE_GAME).
#ifdef OSRIC_PORTABLE_GAME_INSTALLED
inline constexpr bool portableGameInstalled = true;
#else
inline constexpr bool portableGameInstalled = false;
#endif
// Whether it was given the Windows game (OSRIC_WINDOWS_GAME).
#ifdef OSRIC_WINDOWS_GAME_INSTALLED
inline constexpr bool windowsGameInstalled = true;
#else
inline constexpr bool windowsGameInstalled = false;
#endif

// The files an install puts under its prefix, from the list in data/: one
// path a line, relative to the prefix; blank lines and # comments skipped; a
// line "portable: PATH" only when the build carries the portable game,
// "windows: PATH" only when it carries the Windows game.
inline QStringList expectedInstalledFiles(const QString &listPath)
{
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList files;
    while (!list.atEnd()) {
        QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.startsWith(u"portable:")) {
            if (!portableGameInstalled)
                continue;
            line = line.mid(9).trimmed();
        } else if (line.startsWith(u"windows:")) {
            if (!windowsGameInstalled)
                continue;
            line = line.mid(8).trimmed();
        }
        if (!line.isEmpty() && !line.startsWith(u'#'))
            files << line;
    }
    files.sort();
    return files;
}
