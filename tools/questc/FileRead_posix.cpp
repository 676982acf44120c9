/*
 * Implements FileReadSystem on POSIX with descriptors. open can refuse anything that is not a
 * regular file, and it records the identity, the permission bits and any known size from fstat. It
 * then hands the descriptor to readSome and close, which readFileBounded calls in that order.
 */
#include "FileReadSystem.h"

#include "DescriptorIo_posix.h"
#include "FileName.h"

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

std::optional<TFileIdentity> FileReadSystem::identityOf(const QString &name)
{
    struct stat status{};
    if (::stat(fileNameBytes(name).constData(), &status) != 0)
        return std::nullopt;
    return ::identityOf(status);
}

TOpenedFile FileReadSystem::open(const QString &name, TFileKind kind)
{
    TOpenedFile result;
    // A FIFO without a writer would hold a blocking open for ever.
    const int nonBlocking = kind == TFileKind::RegularOnly ? O_NONBLOCK : 0;
    // O_NOCTTY keeps a terminal from becoming the tool's controlling terminal, and O_CLOEXEC keeps
    // the descriptor out of programs started later.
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
    // The type is checked by fstat on the opened descriptor, so it is the type of the file
    // actually opened.
    if (kind == TFileKind::RegularOnly && !S_ISREG(status.st_mode)) {
        ::close(fd);
        result.refusal = S_ISDIR(status.st_mode) ? TFileRefusal::Directory : TFileRefusal::NotRegular;
        return result;
    }
    result.identity = ::identityOf(status);
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type bits.
    result.mode = status.st_mode & 07777;
    // A regular file's size is known; /proc gives 0 for files that hold
    // more, which only means that nothing is refused beforehand.
    if (S_ISREG(status.st_mode) && status.st_size > 0)
        result.size = qint64(status.st_size);
    // Blocking is restored after the open succeeds, so later reads wait as usual.
    if (nonBlocking && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        return fail(errno);
    result.handle = fd;
    return result;
}

qint64 FileReadSystem::readSome(std::intptr_t handle, char *into, qint64 size, QString &error)
{
    const ssize_t got = readSomeFrom(int(handle), into, static_cast<size_t>(size));
    if (got < 0)
        error = systemError(errno);
    return got;
}

void FileReadSystem::close(std::intptr_t handle)
{
    ::close(int(handle));
}
