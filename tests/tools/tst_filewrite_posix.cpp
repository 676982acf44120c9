/*
 * Checks writeFileReplacing where POSIX node types and mode bits matter. Mode bits are kept or
 * set, symbolic links are written through, character devices and FIFOs are written into in place,
 * and a missing folder or a full disk leaves no trace; names run up to 255 bytes. initTestCase
 * mounts a 64 KiB tmpfs as FSmallDisk, or records in FSmallDiskProblem why it could not, and the
 * two full-disk cases skip with that text. nodeType and permissions read back what each case left.
 */
#include "FifoReader.h"
#include "FileBytes.h"
#include "FileWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// lstat does not follow a symbolic link, so a link reports itself and not its target; the result
// is 0 when lstat fails.
mode_t nodeType(const QString &path)
{
    struct stat status{};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & S_IFMT;
}

// stat follows links; the low twelve bits are the permission, set-id and sticky bits, and the
// result is 0 when stat fails.
mode_t permissions(const QString &path)
{
    struct stat status{};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

} // namespace

// How questc writes a file where the system has mode bits, links, devices
// and FIFOs (tst_filewrite holds what every system shares). The full-disk
// cases run on a small tmpfs that the test mounts in a mount namespace of
// its own, which needs root (as in CI).
class TestFileWritePosix : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void modeIsKeptOrGiven();
    void linkIsFollowedAndKept();
    void missingFolderIsAnErrorAndCreatesNothing();
    void fullDiskLeavesTheOldFileByteIdentical();
    void fullDiskCreatesNoFile();
    void deviceIsWrittenIntoNotReplaced_data();
    void deviceIsWrittenIntoNotReplaced();
    void fifoIsWrittenIntoNotReplaced();
    void longestNamesAreWritten_data();
    void longestNamesAreWritten();
    void cleanupTestCase();

private:
    // Stays empty unless the tmpfs was mounted, which is what the full-disk cases check.
    QString FSmallDisk;
    QString FSmallDiskProblem;
    // The mount point, which stays an ordinary temporary folder when mounting fails.
    QTemporaryDir FSmallDiskMount;
};

void TestFileWritePosix::initTestCase()
{
    QVERIFY(FSmallDiskMount.isValid());
    if (::geteuid() != 0) {
        FSmallDiskProblem = u"needs root to mount a small tmpfs"_qs;
        return;
    }
    // The new namespace's mounts are made private first, so the tmpfs does not spread to the
    // mounts outside; size=64k keeps the disk small enough to fill with one file.
    if (::unshare(CLONE_NEWNS) != 0
        || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("osric-small", QFile::encodeName(FSmallDiskMount.path()).constData(), "tmpfs", 0,
                   "size=64k") != 0) {
        FSmallDiskProblem = u"cannot mount a tmpfs in a mount namespace of its own: %1"_qs.arg(
            QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    FSmallDisk = FSmallDiskMount.path();
}



void TestFileWritePosix::modeIsKeptOrGiven()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"program"_qs);
    QVERIFY(putFile(path, "old"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);

    // No mode is given, so the existing file's 0640 is carried over to the new bytes.
    QVERIFY(!writeFileReplacing(path, "kept"));
    QCOMPARE(permissions(path), mode_t(0640));

    QVERIFY(!writeFileReplacing(path, "given", 0755));
    QCOMPARE(permissions(path), mode_t(0755));
    QCOMPARE(fileBytes(path), QByteArray("given"));
}

void TestFileWritePosix::linkIsFollowedAndKept()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString target = folder.filePath(u"target"_qs);
    const QString link = folder.filePath(u"link"_qs);
    QVERIFY(putFile(target, "old"));
    QVERIFY(QFile::link(target, link));

    QVERIFY(!writeFileReplacing(link, "through the link"));
    // The link is still a link and was not replaced by a regular file.
    QCOMPARE(nodeType(link), mode_t(S_IFLNK));
    QCOMPARE(fileBytes(target), QByteArray("through the link"));
}


void TestFileWritePosix::missingFolderIsAnErrorAndCreatesNothing()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"no-such-folder/questfile"_qs);

    QCOMPARE(writeFileReplacing(path, "bytes"), std::optional<QString>(u"No such file or directory"_qs));
    // Not even a temporary, or the missing folder, is created.
    QVERIFY(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

void TestFileWritePosix::fullDiskLeavesTheOldFileByteIdentical()
{
    if (FSmallDisk.isEmpty())
        QSKIP(qPrintable(FSmallDiskProblem));
    const QString path = QDir(FSmallDisk).filePath(u"questfile"_qs);
    const QString filler = QDir(FSmallDisk).filePath(u"filler"_qs);
    QVERIFY(putFile(path, "the previous build"));
    // Fill what is left, so that the next write cannot get a block.
    putFile(filler, QByteArray(128 * 1024, 'f'));

    // 32 KiB cannot fit in what the filler left, so the temporary cannot be written; the old file
    // keeps its exact bytes and no temporary remains.
    const std::optional<QString> error = writeFileReplacing(path, QByteArray(32 * 1024, 'n'));
    QCOMPARE(error, std::optional<QString>(u"No space left on device"_qs));
    QCOMPARE(fileBytes(path), QByteArray("the previous build"));
    QCOMPARE(QDir(FSmallDisk).entryList(QDir::Files | QDir::Hidden), (QStringList{u"filler"_qs, u"questfile"_qs}));
    // Both files are removed, so the other full-disk case starts on an empty tmpfs.
    QVERIFY(QFile::remove(filler));
    QVERIFY(QFile::remove(path));
}

void TestFileWritePosix::fullDiskCreatesNoFile()
{
    if (FSmallDisk.isEmpty())
        QSKIP(qPrintable(FSmallDiskProblem));
    const QString path = QDir(FSmallDisk).filePath(u"questfile"_qs);
    const QString filler = QDir(FSmallDisk).filePath(u"filler"_qs);
    // 128 KiB cannot fit on a 64 KiB tmpfs, so the result is left unchecked: the filler only has
    // to use up the space.
    putFile(filler, QByteArray(128 * 1024, 'f'));

    // Only the fact of an error is checked here, and then that neither questfile nor a temporary
    // is left.
    QVERIFY(writeFileReplacing(path, QByteArray(32 * 1024, 'n')));
    QCOMPARE(QDir(FSmallDisk).entryList(QDir::Files | QDir::Hidden), QStringList{u"filler"_qs});
    QVERIFY(QFile::remove(filler));
}

void TestFileWritePosix::deviceIsWrittenIntoNotReplaced_data()
{
    QTest::addColumn<unsigned>("minor");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("error");

    // Character devices 1:3 and 1:7 are null and full.
    QTest::addRow("a null device takes the bytes") << 3u << u"/dev/null"_qs << QString();
    QTest::addRow("a full device is a write error, and stays a device")
        << 7u << u"/dev/full"_qs << u"No space left on device"_qs;
}

void TestFileWritePosix::deviceIsWrittenIntoNotReplaced()
{
    QFETCH(unsigned, minor);
    QFETCH(QString, system);
    QFETCH(QString, error);

    // As root the test makes a node of its own, so that a fault replaces
    // that node and not the system's; without root the system's node is
    // safe from replacing anyway.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QString device = system;
    if (::geteuid() == 0) {
        device = folder.filePath(u"device"_qs);
        QCOMPARE(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, minor)), 0);
    }

    const std::optional<QString> result = writeFileReplacing(device, "bytes");
    // An empty optional becomes the empty string, which is what the null-device row expects.
    QCOMPARE(result.value_or(QString()), error);
    // After the write, the path is still a character device, not a regular file put in its place.
    QCOMPARE(nodeType(device), mode_t(S_IFCHR));
    // QDir::Files leaves out device nodes, so an empty list means no regular file or temporary was
    // made beside the device.
    QVERIFY(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestFileWritePosix::fifoIsWrittenIntoNotReplaced()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fifo = folder.filePath(u"fifo"_qs);
    // The reader is made before the write, since opening a FIFO for writing waits for a reader;
    // received() returns what came through.
    TFifoReader reader(fifo);
    QVERIFY(reader.isMade());
    const std::optional<QString> error = writeFileReplacing(fifo, "to the reader");
    const QByteArray received = reader.received();

    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    QCOMPARE(received, QByteArray("to the reader"));
    QCOMPARE(nodeType(fifo), mode_t(S_IFIFO));
}


void TestFileWritePosix::longestNamesAreWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    // The temporary file's name adds a dot and ".XXXXXX" to the name.
    for (const int length : {247, 248, 250, 255}) {
        QTest::addRow("a new file of a %d-byte name", length) << QString(length, u'q') << false;
        QTest::addRow("an existing file of a %d-byte name", length) << QString(length, u'q') << true;
    }
    // 127 Cyrillic letters of two bytes and one Latin letter: 255 bytes, so a
    // cut of the temporary's name falls inside a letter unless it takes care.
    QTest::addRow("a Russian name of 255 bytes") << (QString(127, u'ж') + u'a') << false;
    QTest::addRow("a Russian name of 254 bytes") << QString(127, u'ж') << true;
}

void TestFileWritePosix::longestNamesAreWritten()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(name);
    if (exists)
        QVERIFY(putFile(path, "old"));

    const std::optional<QString> error = writeFileReplacing(path, "new bytes");
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    QCOMPARE(fileBytes(path), QByteArray("new bytes"));
    // Whether the file is new or written over, only its own name is left in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void TestFileWritePosix::cleanupTestCase()
{
    // MNT_DETACH unmounts lazily, so a handle still open on the tmpfs does not stop the unmount.
    if (!FSmallDisk.isEmpty())
        ::umount2(QFile::encodeName(FSmallDisk).constData(), MNT_DETACH);
}

QTEST_GUILESS_MAIN(TestFileWritePosix)
#include "tst_filewrite_posix.moc"
