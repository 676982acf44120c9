#include "FileRead.h"

#include "FileName.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

TFileRead readFileBounded(const QString &name, qsizetype limit)
{
    TFileRead result;
    const int fd = ::open(fileNameBytes(name).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    // One byte past the limit tells a file of exactly limit bytes from a larger one.
    QByteArray bytes;
    char chunk[65536];
    while (bytes.size() <= limit) {
        const qsizetype want = std::min<qsizetype>(sizeof chunk, limit + 1 - bytes.size());
        const ssize_t got = ::read(fd, chunk, static_cast<size_t>(want));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.error = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return result;
        }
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
