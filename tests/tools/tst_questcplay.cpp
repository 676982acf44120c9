/*
 * Tests questc's play command: runQuestcInProcess drives it with a list of input lines and gives
 * back the exit code, both outputs and the count of lines it read, and every expected transcript
 * line begins with kStamp. initTestCase makes the data folder current first, so quest names such
 * as sound.xml are found there. The last test instead starts the built binary as its own process
 * over the quest the build embeds, pipes the answers in and strips the stamps, whose form there
 * depends on the locale.
 */
#include "QuestcRun.h"
#include "QuestSource.h"
#include "XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#ifndef QUESTC_PROGRAM
#error "QUESTC_PROGRAM names the questc binary"
#endif
#ifndef OSRIC_QUEST_SOURCE
#error "OSRIC_QUEST_SOURCE names the quest source that the build embeds"
#endif
#ifndef OSRIC_OWN_QUEST
#error "OSRIC_OWN_QUEST names the repository's quest"
#endif

namespace {

// The stamp of the fixed moment in Russian settings: dd.MM.yyyy and HH:mm.
const QString kStamp = u"16.12.2025 06:05:09: "_qs;

// Prefixes each expected text with kStamp, as every line of an in-process transcript begins.
QStringList stamped(const QStringList &texts)
{
    QStringList lines;
    for (const QString &text : texts)
        lines << kStamp + text;
    return lines;
}

} // namespace

class TestQuestcPlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void transcriptReadsAsTheWindowWritesIt();
    void playStopsReadingAtTheEndOfTheQuest();
    void playEndsWithItsInput();
    void wrongAnswerKeepsEntry_data();
    void wrongAnswerKeepsEntry();
    void questWithErrorsIsNotPlayed();
    void pipedAnswersReachTheAddress();
};

void TestQuestcPlay::initTestCase()
{
    // QFINDTESTDATA gives an empty string when the folder is not found; every later test depends
    // on the relative names inside it.
    const QString data = QFINDTESTDATA("data");
    QVERIFY(!data.isEmpty());
    QVERIFY(QDir::setCurrent(data));
}

void TestQuestcPlay::transcriptReadsAsTheWindowWritesIt()
{
    // An empty line cannot be sent from the window, so it is skipped; the
    // echo keeps the answer as typed, blanks included.
    const TQuestcRun run = runQuestcInProcess({u"play"_qs, u"sound.xml"_qs},
                                              {u"юг"_qs, QString(), u"  ВЕТЕРОК \r"_qs});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    QCOMPARE(run.outLines(), stamped({u"Osric Vantle - Что дует?"_qs,
                                      u"Vemo - юг"_qs,
                                      u"> Неверный ответ!!!"_qs,
                                      u"Vemo -   ВЕТЕРОК "_qs,
                                      u"Старый сквер, квадрат Б2"_qs}));
}

void TestQuestcPlay::playStopsReadingAtTheEndOfTheQuest()
{
    // The first answer ends the quest, so play reads one line of three: nothing after the address
    // is taken as input.
    const TQuestcRun run = runQuestcInProcess({u"play"_qs, u"sound.xml"_qs},
                                              {u"ветер"_qs, u"ещё"_qs, u"и ещё"_qs});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.linesRead, 1);
    QCOMPARE(run.outLines().last(), kStamp + u"Старый сквер, квадрат Б2"_qs);
}

void TestQuestcPlay::playEndsWithItsInput()
{
    // With no input play shows only the first question and still exits with 0: the end of input
    // ends play without an error.
    const TQuestcRun run = runQuestcInProcess({u"play"_qs, u"sound.xml"_qs});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.outLines(), stamped({u"Osric Vantle - Что дует?"_qs}));
}

void TestQuestcPlay::wrongAnswerKeepsEntry_data()
{
    // Each row must be refused twice in a row: a blank inside a word is not ignored, and blanks
    // only count as an answer, unlike the skipped empty line.
    QTest::addColumn<QString>("answer");

    QTest::addRow("another word") << u"дождь"_qs;
    QTest::addRow("an accepted word with an inner blank") << u"вет ер"_qs;
    QTest::addRow("blanks only") << u"   "_qs;
}

void TestQuestcPlay::wrongAnswerKeepsEntry()
{
    QFETCH(QString, answer);

    const TQuestcRun run = runQuestcInProcess({u"play"_qs, u"sound.xml"_qs}, {answer, answer, u"ветер"_qs});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.outLines(), stamped({u"Osric Vantle - Что дует?"_qs,
                                      u"Vemo - "_qs + answer,
                                      u"> Неверный ответ!!!"_qs,
                                      u"Vemo - "_qs + answer,
                                      u"> Неверный ответ!!!"_qs,
                                      u"Vemo - ветер"_qs,
                                      u"Старый сквер, квадрат Б2"_qs}));
}

void TestQuestcPlay::questWithErrorsIsNotPlayed()
{
    // A quest with errors is reported and not played: nothing on standard output, no input line
    // read, the finding and then the summary that points to check.
    const TQuestcRun run = runQuestcInProcess({u"play"_qs, u"missing-question.xml"_qs}, {u"ветер"_qs});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.linesRead, 0);
    QCOMPARE(run.errLines(),
             (QStringList{u"missing-question.xml:2:2: error: entry 1 has no \"question\" element"_qs,
                          u"questc: play: missing-question.xml has 1 error; see 'questc check missing-question.xml'"_qs}));
}

// The program itself, answers piped in, over the quest the build embeds.
void TestQuestcPlay::pipedAnswersReachTheAddress()
{
    const QString quest = QStringLiteral(OSRIC_QUEST_SOURCE);
    // Canonical paths are compared so that a relative path or a link to the repository's quest
    // still counts as the same file.
    if (QFileInfo(quest).canonicalFilePath() != QFileInfo(QStringLiteral(OSRIC_OWN_QUEST)).canonicalFilePath())
        QSKIP("The build carries another quest, whose answers this test does not know.");

    // The messages, as the document holds them.
    QFile source(quest);
    QVERIFY(source.open(QIODevice::ReadOnly));
    TXmlDocument document;
    QVERIFY(document.loadXml(readQuestSource(source.readAll()).text));
    const TXmlNodeList entries = document.getElementsByTagName(u"quest");
    // The embedded quest must have five entries; each message is trimmed because the question text
    // carries the line ends and tabs around it.
    QCOMPARE(entries.length(), 5);
    QStringList messages;
    for (qint32 i = 0; i < entries.length(); ++i)
        messages << entries.item(i).selectSingleNode(u"question").text().trimmed();

    QProcess questc;
    questc.start(QStringLiteral(QUESTC_PROGRAM), {u"play"_qs, quest});
    QVERIFY(questc.waitForStarted());
    // A wrong answer, answers in other letter cases and with blanks, a CR LF line end.
    questc.write(u"Ветерок\r\nюг\n  NORD\nборей\n\nфлюгер\nлишний ответ\n"_qs.toUtf8());
    questc.closeWriteChannel();
    QVERIFY(questc.waitForFinished(30000));
    QCOMPARE(questc.exitStatus(), QProcess::NormalExit);
    QCOMPARE(questc.exitCode(), 0);
    QCOMPARE(questc.readAllStandardError(), QByteArray());

    // Strip the stamps, whose form follows the process's locale.
    const QRegularExpression stamp(u"^\\S.*? \\d{1,2}\\D\\d{2}\\D\\d{2}(?: \\S+)?: "_qs);
    QStringList texts;
    for (const QString &line : TQuestcRun::lines(questc.readAllStandardOutput())) {
        const QRegularExpressionMatch match = stamp.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        texts << line.mid(match.capturedLength());
    }
    QCOMPARE(texts, (QStringList{messages.at(0),
                                 u"Vemo - Ветерок"_qs, messages.at(1),
                                 u"Vemo - юг"_qs, u"> Неверный ответ!!!"_qs,
                                 u"Vemo -   NORD"_qs, messages.at(2),
                                 u"Vemo - борей"_qs, messages.at(3),
                                 u"Vemo - флюгер"_qs, messages.at(4)}));
    QVERIFY(messages.at(4).contains(u"квадрат"));
}

QTEST_GUILESS_MAIN(TestQuestcPlay)
#include "tst_questcplay.moc"
