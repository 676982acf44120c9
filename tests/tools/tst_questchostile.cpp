/*
 * Runs the built questc binary as a child of /bin/sh, so each case can redirect its streams, pipe
 * it, bound its address space with ulimit or mount a small disk. Each case then checks that questc
 * ends normally with one exact message and status 1, or with status 0 for the rows that are
 * accepted answers. Most cases go through runShell, which passes questc's path as $0 and any extra
 * arguments as $1 onward; the non-blocking and reader-gone cases drive QProcess directly.
 * initTestCase makes the data folder current, and the member temporary folder holds the generated
 * quests, answers and status files, which later cases reuse by name.
 */
#include "../AddressSanitizer.h"
#include "HiddenCodePageModules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#ifndef QUESTC_PROGRAM
#error "QUESTC_PROGRAM names the questc binary"
#endif

namespace {

// The defaults read as a failed run (not finished, crashed, status -1), so a case that checks them
// cannot pass on a run that never happened.
struct TProcessRun
{
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// questc itself, through sh so that a row can set its streams up.
TProcessRun runShell(const QString &script, const QStringList &arguments = {}, const QString &input = QString())
{
    QProcess shell;
    // An empty input keeps QProcess's default standard input instead of a file.
    if (!input.isEmpty())
        shell.setStandardInputFile(input);
    // With sh -c, the word after the script becomes $0, so scripts run questc as "$0" and see the
    // extra arguments as $1 onward.
    shell.start(u"/bin/sh"_qs, QStringList{u"-c"_qs, script, QStringLiteral(QUESTC_PROGRAM)} + arguments);
    TProcessRun run;
    // A run still going after 60 seconds is killed; finished then stays false, and every caller
    // checks it first.
    run.finished = shell.waitForFinished(60000);
    if (!run.finished)
        shell.kill();
    run.status = shell.exitStatus();
    run.exitCode = shell.exitCode();
    run.out = shell.readAllStandardOutput();
    run.err = shell.readAllStandardError();
    return run;
}

// A sound quest of about `size` bytes of UTF-8: a long first message of
// Cyrillic words in lines, then the closing entry.
QByteArray questOfSize(qsizetype size)
{
    const QByteArray head = "<quests><quest><question>\n";
    const QByteArray tail = "</question><answers><answer value=\"да\"/></answers></quest>"
                            "<quest><question>Конец</question><answers><answer value=\"$ANY\"/></answers></quest>"
                            "</quests>\n";
    const QByteArray line = QByteArray("Осрик Вантле ведёт команду к старому скверу у фонтана\n");
    QByteArray quest = head;
    // Lines are added only while head, lines and tail still fit, so the result never exceeds size
    // once size covers head and tail. Sizes count UTF-8 bytes, so each Cyrillic letter counts as
    // two.
    while (quest.size() + line.size() + tail.size() <= size)
        quest += line;
    return quest + tail;
}

QString fileText(const QString &path)
{
    QFile file(path);
    // Returns an empty string when the file cannot be opened, for example when questc never wrote
    // its status.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The program in hostile environments: streams that cannot be written,
// inputs that never end, a system without the code page. It must end in a
// message and its documented exit status, never by a signal.
class TestQuestcHostile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void failedStandardOutputIsAnError_data();
    void failedStandardOutputIsAnError();
    void endlessInputIsRefusedAtOnce_data();
    void endlessInputIsRefusedAtOnce();
    void checkNeedsNoCodePageModule();
    void nameThatIsNotUtf8IsOpenedAndShownEscaped();
    void outputCutShortIsAnError_data();
    void outputCutShortIsAnError();
    void nonBlockingOutputGetsEveryByte_data();
    void nonBlockingOutputGetsEveryByte();
    void playStopsWhenItsReaderHasGone();
    void playRefusesAnInputLineItCannotTake_data();
    void playRefusesAnInputLineItCannotTake();
    void largeFileIsJudgedBeforeItIsRead_data();
    void largeFileIsJudgedBeforeItIsRead();

private:
    // A file of the test's folder holding a quest of about size bytes.
    QString bigQuest(qsizetype size);
    // The address space that questc needs to check a small quest, in KiB
    // to 4 MiB: what its libraries map. 0 when no bound up to 1 GiB will do.
    qint64 baselineKiB();
    // Stays -1 until baselineKiB finds a bound, which is then cached for later rows.
    qint64 FBaselineKiB = -1;
    // Lives as long as the test object, so generated files are made once and shared by every case.
    QTemporaryDir FFolder;
};

QString TestQuestcHostile::bigQuest(qsizetype size)
{
    // The size is part of the name, so a second call for the same size reuses the file.
    const QString path = FFolder.filePath(u"quest-%1.xml"_qs.arg(size));
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        // Fewer than half the requested bytes written counts as failure, and the empty path makes
        // the caller's check fail.
        if (!file.open(QIODevice::WriteOnly) || file.write(questOfSize(size)) < size / 2)
            return QString();
    }
    return path;
}

qint64 TestQuestcHostile::baselineKiB()
{
    // Tries bounds from 16 MiB to 1 GiB in steps of 4 MiB (at most 253 runs) and stops at the
    // first one under which checking sound.xml exits 0. ulimit -v takes KiB, so 20 MiB is 20480.
    // The condition on FBaselineKiB ends the loop once a bound is found and skips the loop on
    // later calls.
    for (qint64 kib = 16 * 1024; FBaselineKiB < 0 && kib <= 1024 * 1024; kib += 4 * 1024) {
        if (runShell(u"ulimit -v %1; exec \"$0\" check sound.xml"_qs.arg(kib)).exitCode == 0)
            FBaselineKiB = kib;
    }
    // A failed search leaves -1 and returns 0, which the caller rejects; a later call then
    // searches again.
    return qMax(FBaselineKiB, qint64(0));
}

void TestQuestcHostile::initTestCase()
{
    const QString data = QFINDTESTDATA("data");
    QVERIFY(!data.isEmpty());
    QVERIFY(QDir::setCurrent(data));
}

void TestQuestcHostile::failedStandardOutputIsAnError_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");

    const QString full = u"questc: cannot write to standard output: No space left on device\n"_qs;
    const QString closed = u"questc: cannot write to standard output: it is closed\n"_qs;
    // /dev/full fails every write with ENOSPC.
    QTest::addRow("check on a full device") << u"exec \"$0\" check sound.xml >/dev/full"_qs << full;
    QTest::addRow("encode on a full device") << u"exec \"$0\" encode sound.xml >/dev/full"_qs << full;
    QTest::addRow("play on a full device") << u"exec \"$0\" play sound.xml </dev/null >/dev/full"_qs << full;
    QTest::addRow("help on a full device") << u"exec \"$0\" --help >/dev/full"_qs << full;
    // >&- closes descriptor 1 before questc starts, so its writes find no standard output, and the
    // next file it opens takes the lowest free descriptor, which is 1.
    QTest::addRow("check with standard output closed") << u"exec \"$0\" check sound.xml >&-"_qs << closed;
    QTest::addRow("encode with standard output closed, not into the next file opened")
        << u"exec \"$0\" encode sound.xml >&-"_qs << closed;
}

void TestQuestcHostile::failedStandardOutputIsAnError()
{
    QFETCH(QString, script);
    QFETCH(QString, message);

    const TProcessRun run = runShell(script);
    QVERIFY(run.finished);
    // NormalExit rules out an ending by a signal.
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err), message);
}

void TestQuestcHostile::endlessInputIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");

    // Neither source gives a file size to judge by, so the 16 MiB bound has to be met while
    // reading, and the run must also end within runShell's timeout.
    QTest::addRow("a device of endless zeros")
        << u"exec \"$0\" check /dev/zero"_qs << QString()
        << u"questc: /dev/zero is larger than 16 MiB, too large for a quest\n"_qs;
    // cat reads the random device given as the shell's input, so questc's /dev/stdin is a pipe
    // rather than the device itself.
    QTest::addRow("a pipe fed from the random device")
        << u"cat | exec \"$0\" encode /dev/stdin"_qs << u"/dev/urandom"_qs
        << u"questc: /dev/stdin is larger than 16 MiB, too large for a quest\n"_qs;
}

void TestQuestcHostile::endlessInputIsRefusedAtOnce()
{
    QFETCH(QString, script);
    QFETCH(QString, input);
    QFETCH(QString, message);

    const TProcessRun run = runShell(script, {}, input);
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err), message);
    // No "read as" report appears, so questc refused the input before saying how it read it.
    QVERIFY(!run.out.contains("read as"));
}

// Windows-1251 is the engine's own table: a system without iconv's module
// for it (an optional package on some, stripped from container images)
// checks as any other. The modules are hidden under an empty tmpfs in a mount
// namespace of the run's own, which needs root (as in CI).
void TestQuestcHostile::checkNeedsNoCodePageModule()
{
    const THiddenModulesRun hidden = runWithoutCodePageModules(QStringLiteral(QUESTC_PROGRAM),
                                                               {u"check"_qs, u"undefined-in-windows-1251.xml"_qs},
                                                               QDir::currentPath());
    // A non-empty skip text means the modules could not be hidden on this system.
    if (!hidden.skip.isEmpty())
        QSKIP(qPrintable(hidden.skip));
    QCOMPARE(hidden.run.err, QString());
    // The file is still read as Windows-1251 and its undefined byte is found, so the decoding did
    // not depend on the hidden modules.
    QCOMPARE(hidden.run.out,
             u"undefined-in-windows-1251.xml: read as Windows-1251 XML\n"
             "undefined-in-windows-1251.xml:4:16: error: byte 0x98, for which Windows-1251 has no character\n"
             "checked 1 file: 1 error, 0 warnings, 0 notes\n"_qs);
    QCOMPARE(hidden.run.exitCode, 1);
}

void TestQuestcHostile::nameThatIsNotUtf8IsOpenedAndShownEscaped()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The name is kept as bytes: 0xFF on its own is not UTF-8, so it has no exact QString form,
    // and the stdio calls below use the raw bytes.
    const QByteArray name = QFile::encodeName(folder.path()) + "/quest\xFF.xml";
    {
        QFile source(u"sound.xml"_qs);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        FILE *file = std::fopen(name.constData(), "wb");
        QVERIFY(file);
        QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file), size_t(bytes.size()));
        std::fclose(file);
    }

    // printf turns the octal escape 377 into the byte 0xFF, so questc receives the same raw name;
    // $1 is the folder.
    const TProcessRun run = runShell(u"cd \"$1\" && exec \"$0\" check \"$(printf 'quest\\377.xml')\""_qs, {folder.path()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    // The name appears quoted, with the byte escaped as \xFF.
    QCOMPARE(QString::fromUtf8(run.out),
             u"'quest\\xFF.xml': read as UTF-8 XML\nchecked 1 file: 0 errors, 0 warnings, 0 notes\n"_qs);
}

void TestQuestcHostile::outputCutShortIsAnError_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("reason");
    // A 16 KiB tmpfs takes the first bytes and then is full.
    QTest::addRow("encode to a file on a small disk that fills up")
        << u"encode"_qs << u"small disk"_qs << u"No space left on device"_qs;
    QTest::addRow("play to a file on a small disk that fills up")
        << u"play"_qs << u"small disk"_qs << u"No space left on device"_qs;
    QTest::addRow("encode to a reader that leaves after 100000 bytes")
        << u"encode"_qs << u"head -c 100000"_qs << u"Broken pipe"_qs;
}

void TestQuestcHostile::outputCutShortIsAnError()
{
    QFETCH(QString, command);
    QFETCH(QString, output);
    QFETCH(QString, reason);
    // About 400 kB of quest, so encode's output outgrows both the 16 KiB disk and the 100000 bytes
    // that head takes.
    const QString quest = bigQuest(400000);
    QVERIFY(!quest.isEmpty());
    // play gets many wrong answers, so that its transcript outgrows the disk.
    const QString answers = FFolder.filePath(u"answers"_qs);
    {
        QFile file(answers);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 5000; ++i)
            file.write("нет\n");
    }

    TProcessRun run;
    if (output == u"small disk") {
        // Mounting needs root; unshare -m gives the mount a namespace of the run's own, which
        // leaves the host's mounts untouched.
        if (::geteuid() != 0)
            QSKIP("needs root to mount a small tmpfs in a mount namespace");
        QTemporaryDir disk;
        QVERIFY(disk.isValid());
        // The inner sh receives the same $0 to $4 again: questc, the disk folder, the command, the
        // quest and the answers. The tmpfs covers the temporary folder, and standard output goes
        // to a file on it.
        run = runShell(u"exec unshare -m sh -c 'mount -t tmpfs -o size=16k none \"$1\" && "
                       "exec \"$0\" \"$2\" \"$3\" <\"$4\" >\"$1/out\"' \"$0\" \"$1\" \"$2\" \"$3\" \"$4\""_qs,
                       {disk.path(), command, quest, answers});
        // A failure in unshare or mount belongs to the environment, not to questc, so the case is
        // skipped with that message.
        if (run.err.startsWith("unshare:") || run.err.startsWith("mount:"))
            QSKIP(run.err.constData());
    } else {
        // The shell gives the status of the pipe's last command; questc's goes through a file.
        run = runShell(u"{ \"$0\" \"$1\" \"$2\" <\"$3\"; echo $? >\"$4\"; } | "_qs + output
                           + u" >/dev/null; exit $(cat \"$4\")"_qs,
                       {command, quest, answers, FFolder.filePath(u"status"_qs)});
    }
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    // endsWith lets other lines come first; only the last line must be the write failure.
    QVERIFY2(QString::fromUtf8(run.err).endsWith(u"questc: cannot write to standard output: "_qs + reason + u'\n'),
             run.err.constData());
}

void TestQuestcHostile::nonBlockingOutputGetsEveryByte_data()
{
    QTest::addColumn<QString>("command");
    QTest::addRow("encode of a 12 MB quest") << u"encode"_qs;
    QTest::addRow("play of a 12 MB message") << u"play"_qs;
}

void TestQuestcHostile::nonBlockingOutputGetsEveryByte()
{
    QFETCH(QString, command);
    // 12 MB of quest gives output far larger than a pipe's buffer, so the non-blocking writer is
    // bound to meet a full pipe many times.
    const QString quest = bigQuest(12 * 1000 * 1000);
    QVERIFY(!quest.isEmpty());

    // Whoever started the tool may have left its output non-blocking; the
    // test's own reader then lags behind, and writes meet EAGAIN.
    const auto run = [&](bool nonBlocking) {
        QProcess tool;
        if (nonBlocking) {
            // The modifier runs in the child after fork and before exec, so the flag is set on
            // questc's standard output.
            tool.setChildProcessModifier([] { ::fcntl(STDOUT_FILENO, F_SETFL, ::fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK); });
        }
        tool.setStandardInputFile(QProcess::nullDevice());
        tool.start(QStringLiteral(QUESTC_PROGRAM), {command, quest});
        TProcessRun result;
        result.finished = tool.waitForFinished(120000);
        result.exitCode = tool.exitCode();
        result.status = tool.exitStatus();
        result.out = tool.readAllStandardOutput();
        result.err = tool.readAllStandardError();
        return result;
    };
    // The blocking run is the reference; the non-blocking run must give the same size and the same
    // lines.
    const TProcessRun blocking = run(false);
    const TProcessRun nonBlocking = run(true);
    QVERIFY(blocking.finished && nonBlocking.finished);
    QCOMPARE(blocking.exitCode, 0);
    // More than 8 MiB confirms the output really was large, so the comparison covers writes that
    // met a full pipe.
    QVERIFY(blocking.out.size() > 8 * 1024 * 1024);
    QCOMPARE(nonBlocking.exitCode, 0);
    QCOMPARE(QString::fromUtf8(nonBlocking.err), QString());
    QCOMPARE(nonBlocking.out.size(), blocking.out.size());
    // The transcript's stamps may differ by the second they were taken.
    const auto unstamped = [](const QByteArray &out) {
        QByteArrayList lines = out.split('\n');
        // Each line keeps only what follows its first ": ", dropping the stamp before it.
        for (QByteArray &line : lines)
            line = line.mid(line.indexOf(": "));
        return lines;
    };
    QVERIFY(unstamped(nonBlocking.out) == unstamped(blocking.out));
}

void TestQuestcHostile::playStopsWhenItsReaderHasGone()
{
    // yes never ends; once head has its line, every write of play fails.
    const QString status = FFolder.filePath(u"play-status"_qs);
    // An old status is removed so that a questc which never wrote one reads as an empty string,
    // not as an earlier run's 1.
    QFile::remove(status);
    QProcess shell;
    // The braces let echo record questc's own status in a file, because the pipeline's status is
    // head's.
    shell.start(u"/bin/sh"_qs, {u"-c"_qs,
                                u"{ yes nope | \"$0\" play sound.xml; echo $? >\"$1\"; } | head -n 1"_qs,
                                QStringLiteral(QUESTC_PROGRAM), status});
    // 20 seconds bounds the run, because a play that kept going on yes's endless answers would
    // never end.
    const bool finished = shell.waitForFinished(20000);
    if (!finished) {
        // The shell is killed and reaped before its streams are read for the checks below.
        shell.kill();
        shell.waitForFinished();
    }
    QVERIFY2(finished, "play went on reading after its reader had gone");
    // The one line that head passed on must be the end of play's output.
    QVERIFY(shell.readAllStandardOutput().endsWith("Osric Vantle - Что дует?\n"));
    QCOMPARE(QString::fromUtf8(shell.readAllStandardError()),
             u"questc: cannot write to standard output: Broken pipe\n"_qs);
    // Status 1 from the file shows that play ended itself on the write error; an ending by SIGPIPE
    // would show as 141 in sh.
    QCOMPARE(fileText(status), u"1\n"_qs);
}

void TestQuestcHostile::playRefusesAnInputLineItCannotTake_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString tooLong = u"questc: play: line 1 of standard input is longer than 1048576 characters, the longest "
                            "answer the game takes; play stops there\n"_qs;
#ifdef OSRIC_ADDRESS_SANITIZER
    // AddressSanitizer reserves terabytes of shadow memory: no address-space budget.
    const QString budget;
#else
    // The budget is 3000000 KiB, near 2.9 GiB; an endless line held whole would exhaust it, so the
    // row passes only if play stops at its bound.
    const QString budget = u"ulimit -v 3000000; "_qs;
#endif
    QTest::addRow("endless zeros in little memory")
        << budget + u"exec \"$0\" play sound.xml </dev/zero"_qs << 1 << tooLong;
    // One letter past 1048576 is refused, while the next row's exact 1048576 is accepted as an
    // answer, so the bound is inclusive.
    QTest::addRow("a line of 1048577 letters")
        << u"head -c 1048577 /dev/zero | tr '\\0' 'a' | exec \"$0\" play sound.xml"_qs << 1 << tooLong;
    QTest::addRow("a line of 1048576 letters is an answer")
        << u"head -c 1048576 /dev/zero | tr '\\0' 'a' | exec \"$0\" play sound.xml >/dev/null"_qs << 0 << QString();
    // sed turns each letter into a two-byte ж, 2097152 bytes in all, and the line is still
    // accepted, so the bound counts characters, not bytes.
    QTest::addRow("a line of 1048576 Cyrillic letters is an answer")
        << u"head -c 1048576 /dev/zero | tr '\\0' 'a' | sed 's/a/ж/g' | exec \"$0\" play sound.xml >/dev/null"_qs << 0
        << QString();
    // Standard input is opened on the root folder, and reads from it fail with EISDIR.
    QTest::addRow("a folder for input cannot be read")
        << u"exec \"$0\" play sound.xml </"_qs << 1 << u"questc: play: cannot read standard input: Is a directory\n"_qs;
}

void TestQuestcHostile::playRefusesAnInputLineItCannotTake()
{
    QFETCH(QString, script);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const TProcessRun run = runShell(script);
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::NormalExit);
    // An empty expected message means nothing at all on standard error.
    QCOMPARE(QString::fromUtf8(run.err), message);
    QCOMPARE(run.exitCode, exitCode);
}

void TestQuestcHostile::largeFileIsJudgedBeforeItIsRead_data()
{
    // A file of size bytes that starts with head, the rest a hole, or an
    // existing file; FILE in the arguments stands for it.
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("said");
    // mb is decimal: 600 MB and 500 MB are above 96 MiB (100663296 bytes), while 40 MB is below it
    // but above 16 MiB (16777216 bytes).
    const qint64 mb = 1000 * 1000;
    const QByteArray elf("\x7f" "ELF\2\1\1", 7);
    const QString program = u"questc: %1 is a program larger than 96 MiB, too large for a game\n"_qs;
    const QString quest = u"questc: %1 is larger than 16 MiB, too large for a quest\n"_qs;
    const QString packed = u"questc: pack: the program %1 is larger than 96 MiB, too large for a game\n"_qs;
    const QStringList check{u"check"_qs, u"FILE"_qs};
    const QStringList pack{u"pack"_qs, u"sound.xml"_qs, u"-o"_qs, FFolder.filePath(u"game"_qs), u"--program"_qs, u"FILE"_qs};
    QTest::addRow("check of a 600 MB sparse ELF file") << elf << 600 * mb << QString() << check << program;
    QTest::addRow("play of a 500 MB sparse ELF file")
        << elf << 500 * mb << QString() << QStringList{u"play"_qs, u"FILE"_qs} << program;
    QTest::addRow("check of a 600 MB sparse MZ file") << QByteArray("MZ\x90\0", 4) << 600 * mb << QString() << check
                                                      << program;
    QTest::addRow("check of a 600 MB sparse text file") << QByteArray("<quests>") << 600 * mb << QString() << check
                                                        << quest;
    // This head differs from elf only in its class byte. At 40 MB it is under the program bound,
    // so questc reads it and reports one finding instead of refusing it by size, and the 16 MiB
    // quest bound does not apply to a program.
    QTest::addRow("check of a 40 MB sparse ELF file, read and judged as a program")
        << QByteArray("\x7f" "ELF\1\1\1", 7) << 40 * mb << QString() << check << QString();
    QTest::addRow("pack of a 600 MB sparse ELF program") << elf << 600 * mb << QString() << pack << packed;
    const QString llvm = u"/usr/lib/x86_64-linux-gnu/libLLVM-14.so.1"_qs;
    // These rows are added only where the library exists and exceeds 96 MiB; a missing file has
    // size 0, so the rows are then left out.
    if (QFileInfo(llvm).size() > 96 * 1024 * 1024) {
        QTest::addRow("check of libLLVM, a program of 110 MB") << QByteArray() << qint64(0) << llvm << check << program;
        QTest::addRow("pack of libLLVM") << QByteArray() << qint64(0) << llvm << pack << packed;
    }
}

void TestQuestcHostile::largeFileIsJudgedBeforeItIsRead()
{
    QFETCH(QByteArray, head);
    QFETCH(qint64, size);
    QFETCH(QString, existing);
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    QString file = existing;
    if (file.isEmpty()) {
        file = FFolder.filePath(u"sparse"_qs);
        QFile sparse(file);
        // Truncating and then resizing past the written head leaves a hole, so the file reaches
        // its full size without those bytes being stored. Each row rewrites the same path.
        QVERIFY(sparse.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(sparse.write(head), head.size());
        QVERIFY(sparse.resize(size));
    }
    // Only an argument that is exactly FILE is replaced, not the -o path or any other argument
    // containing those letters.
    arguments.replaceInStrings(QRegularExpression(u"^FILE$"_qs), file);

#ifdef OSRIC_ADDRESS_SANITIZER
    // AddressSanitizer reserves terabytes of shadow memory: no address-space budget.
    const QString budget;
#else
    // What the tool's libraries need, and the bound on a game: it holds whatever the file.
    const qint64 baseline = baselineKiB();
    QVERIFY(baseline > 0);
    // The budget is the baseline plus 96 MiB, so reading a 600 MB file whole would fail under it.
    // For example, a baseline of 20480 KiB gives a bound of 118784 KiB.
    const QString budget = u"ulimit -v %1; "_qs.arg(baseline + 96 * 1024);
#endif
    const TProcessRun run = runShell(budget + u"exec \"$0\" \"$@\""_qs, arguments);
    QVERIFY(run.finished);
    QCOMPARE(run.status, QProcess::NormalExit);
    if (said.isEmpty()) {
        // Read whole, and one finding: it is no game.
        QCOMPARE(QString::fromUtf8(run.err), QString());
        QCOMPARE(QString::fromUtf8(run.out), u"%1: error: %1: an ELF file for another kind of machine\n"
                                             "checked 1 file: 1 error, 0 warnings, 0 notes\n"_qs.arg(file));
    } else {
        QCOMPARE(QString::fromUtf8(run.err), said.arg(file));
    }
    QCOMPARE(run.exitCode, 1);
    // No game file exists afterwards, so the refused pack wrote nothing; no other row names this
    // path.
    QVERIFY(!QFileInfo::exists(FFolder.filePath(u"game"_qs)));
}

QTEST_GUILESS_MAIN(TestQuestcHostile)
#include "tst_questchostile.moc"
