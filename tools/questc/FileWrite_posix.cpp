#include "FileWriteSystem.h"

#include <QByteArray>
#include "DescriptorIo_posix.h"
#include "FileName.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file being written, removed by the handler of a signal
// that ends the tool, since no destructor runs then.
char gTemporary[PATH_MAX];
volatile sig_atomic_t gHaveTemporary = 0;
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void removeTemporaryAndDie(int signal)
{
    if (gHaveTemporary)
        ::unlink(gTemporary);
    gHaveTemporary = 0;
    // Ends as the signal would have, so the shell sees why.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// While one lives, the ending signals remove the temporary file first. A
// signal that whoever started the tool ignores (SIGHUP under nohup, SIGINT
// of a background job) stays ignored: it ends nothing.
class TTemporaryGuard
{
public:
    TTemporaryGuard()
    {
        struct sigaction action{};
        action.sa_handler = removeTemporaryAndDie;
        sigemptyset(&action.sa_mask);
        for (const int signal : kEndingSignals)
            sigaddset(&action.sa_mask, signal);
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            FInstalled[i] = ::sigaction(kEndingSignals[i], nullptr, &FPrevious[i]) == 0
                && FPrevious[i].sa_handler != SIG_IGN
                && ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
        }
    }
    ~TTemporaryGuard()
    {
        forget();
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
            if (FInstalled[i])
                ::sigaction(kEndingSignals[i], &FPrevious[i], nullptr);
        }
    }
    TTemporaryGuard(const TTemporaryGuard &) = delete;
    TTemporaryGuard &operator=(const TTemporaryGuard &) = delete;

    // Makes the file from a mkostemp template, the signals held off until
    // its name is known to the handler.
    int make(QByteArray &name)
    {
        sigset_t ending, before;
        sigemptyset(&ending);
        for (const int signal : kEndingSignals)
            sigaddset(&ending, signal);
        ::sigprocmask(SIG_BLOCK, &ending, &before);
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        const int error = errno;
        if (fd >= 0 && std::size_t(name.size()) < sizeof gTemporary) {
            std::memcpy(gTemporary, name.constData(), std::size_t(name.size()) + 1);
            gHaveTemporary = 1;
        }
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        errno = error;
        return fd;
    }
    // The file is renamed or removed: nothing for a handler to do.
    void forget()
    {
        gHaveTemporary = 0;
    }

private:
    struct sigaction FPrevious[std::size(kEndingSignals)];
    bool FInstalled[std::size(kEndingSignals)] = {};
};

bool writeAll(int fd, QByteArrayView bytes)
{
    const int error = writeAllTo(fd, bytes);
    errno = error;
    return error == 0;
}

// A hidden name beside the target that stays within the folder's longest
// name: the target's own name may already be as long as that.
QByteArray temporaryTemplate(const QByteArray &folder, const QByteArray &name)
{
    long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (longest <= 0)
        longest = NAME_MAX;
    const QByteArray suffix = ".XXXXXX";
    const qsizetype room = qsizetype(longest) - 1 - suffix.size();
    QByteArray kept = name.left(std::max<qsizetype>(room, 1));
    // Never cut a UTF-8 character in two: the name may be shown.
    if (kept.size() < name.size()) {
        while (!kept.isEmpty() && (static_cast<unsigned char>(name.at(kept.size())) & 0xC0) == 0x80)
            kept.chop(1);
    }
    return folder + "/." + kept + suffix;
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
    QByteArray temporary = temporaryTemplate(folder, name);
    TTemporaryGuard guard;
    const int fd = guard.make(temporary);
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
        guard.forget();
        return systemError(error);
    }
    guard.forget();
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

std::optional<QString> FileWriteSystem::writeFileReplacing(const QString &path, QByteArrayView bytes,
                                                           std::optional<mode_t> mode)
{
    QByteArray target = fileNameBytes(path);

    struct stat existing{};
    if (::stat(target.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return directoryMessage();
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
