#pragma once

#include "QuestReader.h"

#include <QFile>
#include <QString>

#include <memory>

// A UTF-8 fixture file as text; empty when it cannot be read.
inline QString readFixture(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A maker of readers for the quest in a UTF-8 fixture, in the resource form
// the program carries; it fits the window's quest factory.
inline auto questFrom(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the quest fixture %s", qPrintable(path));
    const QByteArray bytes = encodeQuestResource(QString::fromUtf8(file.readAll()));
    return [bytes] { return std::make_unique<TQuestReader>(bytes); };
}
