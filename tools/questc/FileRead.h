#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads a whole file, but never more than limit bytes: /dev/zero or a pipe
// that never ends stops at once. The name is a file name as FileName.h
// keeps it. error is empty on success; tooLarge is set when the file holds
// more than limit bytes (bytes then holds nothing).
struct TFileRead
{
    QByteArray bytes;
    QString error;
    bool tooLarge = false;
};

TFileRead readFileBounded(const QString &name, qsizetype limit);
