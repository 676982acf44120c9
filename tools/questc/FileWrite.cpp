#include "FileWrite.h"

#include <QByteArray>
#include "FileName.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all of bytes, going on after a short write or an interrupted call.
bool writeAll(int fd, QByteArrayView bytes)
{
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

// Closes fd, keeping the first error: a close that fails after a failed
// write must not hide why the write failed.
int closeKeepingError(int fd, int error)
{
    if (::close(fd) != 0 && error == 0)
        return errno;
    return error;
}

std::optional<QString> writeInto(const QByteArray &path, QByteArrayView bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return systemError(errno);
    int error = writeAll(fd, bytes) ? 0 : errno;
    error = closeKeepingError(fd, error);
    if (error != 0)
        return systemError(error);
    return std::nullopt;
}

mode_t defaultMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::optional<QString> replace(const QByteArray &path, QByteArrayView bytes, mode_t mode)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const QByteArray name = slash < 0 ? path : path.mid(slash + 1);
    // Hidden and beside the target, so that the rename stays on one file system.
    QByteArray temporary = folder + "/." + name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return systemError(errno);

    int error = writeAll(fd, bytes) ? 0 : errno;
    // Delayed allocation may report a full disk only here.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (error == 0 && ::fchmod(fd, mode) != 0)
        error = errno;
    error = closeKeepingError(fd, error);
    if (error == 0) {
        struct stat written{};
        if (::stat(temporary.constData(), &written) != 0)
            error = errno;
        else if (written.st_size != bytes.size())
            error = EIO;
    }
    if (error == 0 && ::rename(temporary.constData(), path.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return systemError(error);
    }
    // The rename itself lasts only once the folder is synced; the data is
    // already safe, so a folder that cannot be synced is no failure.
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> writeFileReplacing(const QString &path, QByteArrayView bytes, std::optional<mode_t> mode)
{
    QByteArray target = fileNameBytes(path);
    if (target.isEmpty())
        return QStringLiteral("empty file name");

    struct stat existing{};
    if (::stat(target.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return systemError(EISDIR);
        if (!S_ISREG(existing.st_mode))
            return writeInto(target, bytes);
        char resolved[PATH_MAX];
        if (::realpath(target.constData(), resolved) == nullptr)
            return systemError(errno);
        target = resolved;
        return replace(target, bytes, mode.value_or(existing.st_mode & 07777));
    }
    if (errno != ENOENT)
        return systemError(errno);
    return replace(target, bytes, mode.value_or(defaultMode()));
}
