/*
 * Launches prebuilt copies of the program named by the PROBE macros under the offscreen platform
 * and waits up to a minute for each to end. It checks the exit code and the standard output, which
 * begins with a WINDOW line for a shown window or a BOX line for an error box. An error must
 * appear once in the output and also on standard error.
 */
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs copies of the program that differ only in the quest they carry.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void programReportsHowItEnded_data();
    void programReportsHowItEnded();
};

void TestStartup::programReportsHowItEnded_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("error");

    QTest::addRow("with its quest it opens the chat window and ends with 0 once it is closed")
        << QString::fromUtf8(PROBE_WITH_QUEST) << 0
        << u"WINDOW|VemoChat: Osric Vantle|"_s << QString();
    QTest::addRow("without its quest it reports the missing resource and ends with 1")
        << QString::fromUtf8(PROBE_WITHOUT_QUEST) << 1
        << u"BOX|Application Error|Exception EResNotFound in module "_s
        << u"Resource questfile not found."_s;
    QTest::addRow("with a quest that does not parse it reports the first reply's error and ends with 1")
        << QString::fromUtf8(PROBE_UNCLOSED_QUEST) << 1
        << u"BOX|Application Error|Exception EXmlParseError in module "_s
        << u"The following tags were not closed: quests, quest.: \n\t<quest>."_s;
}

void TestStartup::programReportsHowItEnded()
{
    QFETCH(QString, program);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    QFETCH(QString, error);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process.setProcessEnvironment(environment);
    // Output and error streams are read only after the process has finished.
    process.start(program, {});
    QVERIFY2(process.waitForFinished(60000), qPrintable(process.errorString()));

    // Windows writes a line end of a text stream as CR LF.
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).replace(u"\r\n"_s, u"\n"_s);
    const QString err = QString::fromUtf8(process.readAllStandardError()).replace(u"\r\n"_s, u"\n"_s);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    QVERIFY2(out.startsWith(shown), qPrintable(out));

    if (error.isEmpty()) {
        QVERIFY2(out.contains(u"Osric Vantle - "_s), qPrintable(out));
        QVERIFY2(!out.contains(u"BOX|"_s), qPrintable(out));
        return;
    }
    // The box and standard error carry the same report: class, module, address, message.
    QVERIFY2(out.contains(u" at "_s) && out.trimmed().endsWith(error), qPrintable(out));
    // section(u'|', 2) keeps the text after the second '|', e.g. "Exception EResNotFound in module
    // ", which standard error must carry too.
    QVERIFY2(err.contains(shown.section(u'|', 2) ), qPrintable(err));
    QVERIFY2(err.contains(error), qPrintable(err));
    // The report appears once: the first start's exception event never saw it.
    QCOMPARE(out.count(u"BOX|"_s), 1);
}

// GUI-less, since the test itself shows no window; only the launched programs do.
QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
