#include "FileName.h"
#include "Questc.h"
#include "StandardDescriptors.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // A closed descriptor would be taken by the next file opened, and the quest
    // written into it; a closed standard output still counts as a failed write.
    const bool outOpen = !openClosedStandardDescriptors().test(STDOUT_FILENO);
    // A reader that went away is a failed write, reported, not a signal.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        QCoreApplication app(argc, argv);

        QFile out;
        QFile err;
        if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)
            || !err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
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
        // Qt's own list would turn bytes that are not UTF-8 into U+FFFD.
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments << fileNameFromArgument(argv[i]);

        int exitCode = runQuestc(arguments, io);
        if (!outOpen || out.error() != QFileDevice::NoError) {
            const QString reason = outOpen ? out.errorString() : QStringLiteral("it is closed");
            err.write(QStringLiteral("%1: cannot write to standard output: %2\n").arg(io.program, reason).toUtf8());
            if (exitCode == qeOk)
                exitCode = qeProblems;
        }
        return exitCode;
    } catch (const std::exception &error) {
        // The name it was called by (questc or osricvantle-quest), without Qt.
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: an unexpected error\n", program_invocation_short_name);
    }
    return qeProblems;
}
