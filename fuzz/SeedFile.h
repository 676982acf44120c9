#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Writes one seed whole into the folder; false when it cannot.
inline bool putSeed(const QDir &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder.filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}
