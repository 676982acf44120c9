#include "Questc.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    QFile out;
    QFile err;
    if (!out.open(stdout, QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return qeProblems;

    TQuestcIo io;
    io.out = &out;
    io.err = &err;
    io.program = QFileInfo(QFile::decodeName(argv[0])).fileName();
    io.folder = QCoreApplication::applicationDirPath();
    io.readLine = []() -> std::optional<QString> {
        std::string line;
        if (!std::getline(std::cin, line))
            return std::nullopt;
        return QString::fromUtf8(line);
    };
    return runQuestc(app.arguments().mid(1), io);
}
