#include "FileRead.h"

#include "DescriptorIo_posix.h"
#include "FileName.h"

#include <QCoreApplication>
#include <algorithm>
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

TFileRead readFileBounded(const QString &name, qsizetype limit, TFileKind kind)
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

    // One byte past the limit tells a file of exactly limit bytes from a larger one.
    QByteArray bytes;
    char chunk[65536];
    while (bytes.size() <= limit) {
        const qsizetype want = std::min<qsizetype>(sizeof chunk, limit + 1 - bytes.size());
        const ssize_t got = readSomeFrom(fd, chunk, static_cast<size_t>(want));
        if (got < 0)
            return fail(errno);
        if (got == 0)
            break;
        bytes.append(chunk, got);
    }
    ::close(fd);
    if (bytes.size() > limit) {
        result.tooLarge = true;
        return result;
    }
    result.bytes = bytes;
    return result;
}
