/*
 * Opens the running program's file through /proc/self/exe and checks, by device and inode, that it
 * is the file mapped at an address in the program's image. mappingOf scans /proc/self/maps for the
 * line covering that address. Its path, or else the link target of /proc/self/exe, becomes the
 * name shown in messages.
 */
#include "OwnProgramFile.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <cstdio>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

struct TMapping
{
    // Stays false when the maps file cannot be opened or no line covers the address; the caller
    // then skips the identity check.
    bool found = false;
    dev_t device = 0;
    ino_t inode = 0;
    QByteArray path;
};

// The line of /proc/self/maps whose range holds address:
// "START-END PERMS OFFSET MAJOR:MINOR INODE PATH".
TMapping mappingOf(const void *address)
{
    TMapping mapping;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return mapping;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    // A file of /proc has no size, so it is read to its end, not by atEnd().
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray &line : lines) {
        unsigned long long start = 0, end = 0, offset = 0, inode = 0;
        unsigned major = 0, minor = 0;
        int pathAt = 0;
        char permissions[8] = {};
        // %n stores where the path begins and is not counted in the return value, so 7 conversions
        // mean a complete line; an unnamed mapping still matches and gives an empty path.
        if (std::sscanf(line.constData(), "%llx-%llx %7s %llx %x:%x %llu %n", &start, &end, permissions, &offset,
                        &major, &minor, &inode, &pathAt) < 7)
            continue;
        // Ranges are half-open: END itself belongs to whatever comes next.
        if (at < start || at >= end)
            continue;
        mapping.found = true;
        mapping.device = makedev(major, minor);
        mapping.inode = ino_t(inode);
        mapping.path = line.mid(pathAt);
        break;
    }
    return mapping;
}

} // namespace

TOwnProgramFile openOwnProgramFile(QFile &file, const void *addressInImage)
{
    const QString self = QStringLiteral("/proc/self/exe");
    const QString started = QFile::symLinkTarget(self);
    const TMapping mapping = mappingOf(addressInImage);
    TOwnProgramFile result;
    // The name prefers the mapped file's path, then the target of /proc/self/exe, then that link's
    // own path.
    result.name = mapping.found && !mapping.path.isEmpty() ? QFile::decodeName(mapping.path)
                  : started.isEmpty()                      ? self
                                                           : started;
    file.setFileName(self);
    if (!file.open(QIODevice::ReadOnly)) {
        result.problem = file.errorString();
        return result;
    }
    struct stat status{};
    // Without a mapping nothing is compared and the opened file is kept.
    if (mapping.found && (::fstat(file.handle(), &status) != 0 || status.st_dev != mapping.device
                          || status.st_ino != mapping.inode)) {
        file.close();
        result.problem = QStringLiteral("it was started through %1, which leaves it no way to read its own "
                                        "file; start the program itself (if its folder does not let programs "
                                        "run, copy it to one that does)")
                             .arg(started.isEmpty() ? QStringLiteral("another program") : started);
    }
    return result;
}
