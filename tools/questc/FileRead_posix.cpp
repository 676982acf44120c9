#include "FileRead.h"

#include "DescriptorIo_posix.h"
#include "FileName.h"

#include <QCoreApplication>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TFileIdentity identityOf(const struct stat &status)
{
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

} // namespace

std::optional<TFileIdentity> fileIdentity(const QString &name)
{
    struct stat status{};
    if (::stat(fileNameBytes(name).constData(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

TFileRead readFileBounded(const QString &name, const TFileLimit &limitFor, TFileKind kind)
{
    TFileRead result;
    // A FIFO without a writer would hold a blocking open for ever.
    const int nonBlocking = kind == TFileKind::RegularOnly ? O_NONBLOCK : 0;
    const int fd = ::open(fileNameBytes(name).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | nonBlocking);
    if (fd < 0) {
        result.error = systemError(errno);
        return result;
    }
    const auto fail = [&result, fd](int error) {
        result.error = systemError(error);
        ::close(fd);
        return result;
    };
    struct stat status{};
    if (::fstat(fd, &status) != 0)
        return fail(errno);
    if (kind == TFileKind::RegularOnly && !S_ISREG(status.st_mode)) {
        ::close(fd);
        result.error = S_ISDIR(status.st_mode) ? systemError(EISDIR) : QCoreApplication::translate("questc", "not a regular file");
        return result;
    }
    result.identity = identityOf(status);
    result.mode = status.st_mode & 07777;
    if (nonBlocking && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        return fail(errno);

    const auto readSome = [fd](char *into, qint64 size, QString &error) -> qint64 {
        const ssize_t got = readSomeFrom(fd, into, size_t(size));
        if (got < 0)
            error = systemError(errno);
        return got;
    };
    // A regular file's size is known; /proc gives 0 for files that hold
    // more, which only means that nothing is refused beforehand.
    const std::optional<qint64> size = S_ISREG(status.st_mode) && status.st_size > 0
        ? std::optional<qint64>(status.st_size) : std::nullopt;
    readOpenFileBounded(result, readSome, size, limitFor);
    ::close(fd);
    return result;
}
