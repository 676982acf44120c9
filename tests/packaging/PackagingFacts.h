#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// The files an install puts under its prefix, from the list in data/: one
// path a line, relative to the prefix; blank lines and # comments skipped.
inline QStringList expectedInstalledFiles(const QString &listPath)
{
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList files;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            files << line;
    }
    files.sort();
    return files;
}
