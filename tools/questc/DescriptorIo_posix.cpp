/*
 * Loops around read(2) and write(2) so callers get either a whole result or a real error. EINTR is
 * retried, and EAGAIN on a non-blocking descriptor turns into a blocking poll before the same call
 * is made again.
 */
#include "DescriptorIo_posix.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

// Waits until fd is ready for events; false with errno set when poll fails.
bool waitFor(int fd, short events)
{
    pollfd ready{fd, events, 0};
    for (;;) {
        // A timeout of -1 waits without limit; any wakeup counts as ready, and the call that is
        // retried then reports a hang-up or error itself.
        if (::poll(&ready, 1, -1) >= 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

int writeAllTo(int fd, QByteArrayView bytes)
{
    const char *at = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT))
                continue;
            return errno;
        }
        // A short write moves past what was taken: 10 of 25 bytes leaves 15 for the next call.
        at += written;
        left -= written;
    }
    return 0;
}

ssize_t readSomeFrom(int fd, char *into, size_t size)
{
    for (;;) {
        const ssize_t got = ::read(fd, into, size);
        if (got >= 0)
            return got;
        if (errno == EINTR)
            continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLIN))
            continue;
        return -1;
    }
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
