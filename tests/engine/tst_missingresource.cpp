#include "QuestError.h"
#include "QuestReader.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// Built without any quest resource.
class TestMissingResource : public QObject
{
    Q_OBJECT

private slots:
    void readerWithoutResourceIsNotCreated();
    void missingResourceIsReportedBeforeAMissingCodePage();
};

void TestMissingResource::readerWithoutResourceIsNotCreated()
{
    try {
        TQuestReader reader;
        QFAIL("no error raised");
    } catch (const EResNotFound &error) {
        QCOMPARE(error.message(), QStringLiteral("Resource questfile not found"));
        QCOMPARE(QByteArray(error.what()), QByteArray("Resource questfile not found"));
    }
}

// The same test again, with iconv's modules hidden under an empty tmpfs in a
// mount namespace of its own (root only, as in CI): the resource is looked up
// first, so its error wins over "Invalid code page".
void TestMissingResource::missingResourceIsReportedBeforeAMissingCodePage()
{
#ifndef Q_OS_UNIX
    QSKIP("code pages come from the system here, not from modules a test can hide");
#else
    const QString modules = QStringLiteral("/usr/lib/x86_64-linux-gnu/gconv");
    if (::geteuid() != 0)
        QSKIP("needs root to hide iconv's modules in a mount namespace");
    if (!QFileInfo(modules).isDir())
        QSKIP("iconv's modules are not where Debian keeps them on amd64");

    QProcess run;
    run.start(QStringLiteral("unshare"),
              {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
               QStringLiteral("mount -t tmpfs none \"$1\" && exec \"$0\" readerWithoutResourceIsNotCreated"),
               QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), modules});
    QVERIFY(run.waitForFinished(60000));
    const QByteArray output = run.readAllStandardOutput() + run.readAllStandardError();
    if (output.startsWith("unshare:") || output.startsWith("mount:"))
        QSKIP(output.constData());
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());
#endif
}

QTEST_GUILESS_MAIN(TestMissingResource)
#include "tst_missingresource.moc"
