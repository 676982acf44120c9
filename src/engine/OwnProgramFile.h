#pragma once

#include <QFile>
#include <QString>

// The file that the running program's code was loaded from, opened for
// reading. `name` is the program's path as messages show it. When the file
// cannot be opened, or the system gives another file (the dynamic loader,
// when the program was started through it), `problem` says so and `file`
// is closed.
struct TOwnProgramFile
{
    QString name;
    QString problem;
};

// `addressInImage` is any address inside the program's loaded image.
TOwnProgramFile openOwnProgramFile(QFile &file, const void *addressInImage);
