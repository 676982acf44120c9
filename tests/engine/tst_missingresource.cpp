#include "HiddenCodePageModules.h"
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
    const THiddenModulesRun hidden = runWithoutCodePageModules(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                                                               {QStringLiteral("readerWithoutResourceIsNotCreated")});
    if (!hidden.skip.isEmpty())
        QSKIP(qPrintable(hidden.skip));
    QVERIFY2(hidden.run.exitCode == 0, qPrintable(hidden.run.out + hidden.run.err));
#endif
}

QTEST_GUILESS_MAIN(TestMissingResource)
#include "tst_missingresource.moc"
