#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#ifndef QUESTC_PROGRAM
#error "QUESTC_PROGRAM names the questc binary"
#endif

namespace {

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
    if (!input.isEmpty())
        shell.setStandardInputFile(input);
    shell.start(u"/bin/sh"_qs, QStringList{u"-c"_qs, script, QStringLiteral(QUESTC_PROGRAM)} + arguments);
    TProcessRun run;
    run.finished = shell.waitForFinished(60000);
    if (!run.finished)
        shell.kill();
    run.status = shell.exitStatus();
    run.exitCode = shell.exitCode();
    run.out = shell.readAllStandardOutput();
    run.err = shell.readAllStandardError();
    return run;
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
    void missingCodePageModuleIsAMessage();
    void nameThatIsNotUtf8IsOpenedAndShownEscaped();
};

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
    QTest::addRow("check on a full device") << u"exec \"$0\" check sound.xml >/dev/full"_qs << full;
    QTest::addRow("encode on a full device") << u"exec \"$0\" encode sound.xml >/dev/full"_qs << full;
    QTest::addRow("play on a full device") << u"exec \"$0\" play sound.xml </dev/null >/dev/full"_qs << full;
    QTest::addRow("help on a full device") << u"exec \"$0\" --help >/dev/full"_qs << full;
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
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err), message);
}

void TestQuestcHostile::endlessInputIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");

    QTest::addRow("a device of endless zeros")
        << u"exec \"$0\" check /dev/zero"_qs << QString()
        << u"questc: /dev/zero is larger than 16 MiB, too large for a quest\n"_qs;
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
    QVERIFY(!run.out.contains("read as"));
}

void TestQuestcHostile::missingCodePageModuleIsAMessage()
{
    // iconv's modules are hidden under an empty tmpfs in a mount namespace
    // of the run's own, which needs root (as in CI).
    const QString modules = u"/usr/lib/x86_64-linux-gnu/gconv"_qs;
    if (::geteuid() != 0)
        QSKIP("needs root to hide iconv's modules in a mount namespace");
    if (!QFileInfo(modules).isDir())
        QSKIP("iconv's modules are not where Debian keeps them on amd64");

    const TProcessRun run = runShell(
        u"exec unshare -m sh -c 'mount -t tmpfs none \"$1\" && exec \"$0\" check sound.xml' \"$0\" \"$1\""_qs,
        {modules});
    QVERIFY(run.finished);
    if (run.err.startsWith("unshare:") || run.err.startsWith("mount:"))
        QSKIP(run.err.constData());
    QCOMPARE(run.status, QProcess::NormalExit);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(QString::fromUtf8(run.err),
             u"questc: Invalid code page: iconv cannot convert WINDOWS-1251; are glibc's code-page modules "
             "(gconv) installed?\n"_qs);
}

void TestQuestcHostile::nameThatIsNotUtf8IsOpenedAndShownEscaped()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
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

    const TProcessRun run = runShell(u"cd \"$1\" && exec \"$0\" check \"$(printf 'quest\\377.xml')\""_qs, {folder.path()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(QString::fromUtf8(run.out),
             u"'quest\\xFF.xml': read as UTF-8 XML\nchecked 1 file: 0 errors, 0 warnings, 0 notes\n"_qs);
}

QTEST_GUILESS_MAIN(TestQuestcHostile)
#include "tst_questchostile.moc"
