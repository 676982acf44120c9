/*
 * The POSIX side of the standard streams: writes go to descriptor 1 or 2 and reads come from
 * descriptor 0, with error numbers turned into text. The console features only Windows has are
 * empty here.
 */
#include "StandardStreams.h"

#include "DescriptorIo_posix.h"
#include "FileName.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

QString StandardStreamsSystem::writeAll(TStandardStream::TWhich which, QByteArrayView bytes)
{
    const int error = writeAllTo(which == TStandardStream::TWhich::Output ? STDOUT_FILENO : STDERR_FILENO, bytes);
    return error == 0 ? QString() : systemError(error);
}

qint64 StandardStreamsSystem::readSome(char *into, qint64 size, QString &failure)
{
    const ssize_t got = readSomeFrom(STDIN_FILENO, into, static_cast<size_t>(size));
    if (got < 0)
        failure = systemError(errno);
    return got;
}

// Qt's own list would turn bytes that are not UTF-8 into U+FFFD.
QStringList commandLineArguments(int argc, char *argv[])
{
    QStringList arguments;
    // Starts at 1 to leave out the program name, as runQuestc expects.
    for (int i = 1; i < argc; ++i)
        arguments << fileNameFromArgument(argv[i]);
    return arguments;
}

void prepareStandardStreams()
{
    // With SIGPIPE ignored, a write to a pipe whose reader has closed fails with EPIPE and no
    // longer ends the process, so TStandardStream records the failure.
    std::signal(SIGPIPE, SIG_IGN);
}

const char *calledName()
{
    // The glibc variable that holds argv[0] without its directories.
    return program_invocation_short_name;
}

QString toolCommand()
{
    return QString::fromLocal8Bit(calledName());
}

bool startedInOwnConsole()
{
    return false;
}

void waitForKeyPress()
{
}
