// Reply latency: what one Process call costs over the quest the program
// carries, next to the floor that any reader of this design must pay, reading
// the same document with QXmlStreamReader (twice for a call that produces a
// message, once for a rejected answer).
//
// Wall time:          bench_reply
// Instruction counts: bench_reply -callgrind   (needs valgrind)
#include "CodePage.h"
#include "QuestReader.h"
#include "XmlDocument.h"

#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// The text of the document the reader parses in every call.
QString embeddedDocument()
{
    QFile file(QStringLiteral(":/QUESTFILE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decodeQuestText(TCodePage(kResourceCodePage).toUnicode(file.readAll()));
}

qint64 readThrough(const QString &text)
{
    QXmlStreamReader reader(text);
    qint64 tokens = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        ++tokens;
    }
    return reader.hasError() ? -1 : tokens;
}

} // namespace

class TReplyBench : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void acceptedAnswer();
    void rejectedAnswer();
    void finishedQuest();

    void floorReadTwice();
    void floorReadOnce();

    void decodeOnly();
    void loadOnly();
    void codePageTables();

    void alternatingRounds();

private:
    QString FDocument;
    // Readers standing where each call starts; every measured call works on a copy.
    TQuestReader FAwaiting{ QByteArray() };
    TQuestReader FFinished{ QByteArray() };
    QString FAccepted;
    QString FRejected;
    QString FExpectedMessage;
};

void TReplyBench::initTestCase()
{
    FDocument = embeddedDocument();
    QVERIFY2(!FDocument.isEmpty(), "the quest resource is not linked in");
    QVERIFY(readThrough(FDocument) > 0);

    TXmlDocument document;
    QVERIFY(document.loadXml(FDocument));
    const TXmlNodeList entries = document.getElementsByTagName(u"quest");
    QVERIFY2(entries.length() >= 2, "the benchmark needs a quest of two entries or more");
    const TXmlNodeList answers = entries.item(0).selectSingleNode(u"answers").selectNodes(u"answer");
    QVERIFY(answers.length() > 0);
    // The last answer: the walk compares with every one before it accepts.
    FAccepted = answers.item(answers.length() - 1).attributes().getNamedItem(u"value").text();
    FRejected = QStringLiteral("no such answer, surely");
    FExpectedMessage = entries.item(1).selectSingleNode(u"question").text();

    FAwaiting = TQuestReader();
    FAwaiting.Process(QString());
    QCOMPARE(FAwaiting.State(), qsAwaitAnswer);
    QCOMPARE(FAwaiting.Index(), 0);

    FFinished = TQuestReader();
    FFinished.Process(QString());
    for (qint32 i = 0; i < entries.length() - 1 && FFinished.State() != qsFinished; ++i) {
        const TXmlNodeList entryAnswers = entries.item(i).selectSingleNode(u"answers").selectNodes(u"answer");
        QVERIFY(entryAnswers.length() > 0);
        FFinished.Process(entryAnswers.item(0).attributes().getNamedItem(u"value").text());
    }
    QCOMPARE(FFinished.State(), qsFinished);
}

void TReplyBench::acceptedAnswer()
{
    QString reply;
    QBENCHMARK {
        TQuestReader reader(FAwaiting);
        reply = reader.Process(FAccepted);
    }
    QCOMPARE(reply, FExpectedMessage);
}

void TReplyBench::rejectedAnswer()
{
    QString reply;
    QBENCHMARK {
        TQuestReader reader(FAwaiting);
        reply = reader.Process(FRejected);
    }
    QCOMPARE(reply, QStringLiteral("> Неверный ответ!!!"));
}

void TReplyBench::finishedQuest()
{
    QString reply = QStringLiteral("not yet");
    QBENCHMARK {
        TQuestReader reader(FFinished);
        reply = reader.Process(FAccepted);
    }
    QVERIFY(reply.isEmpty());
}

void TReplyBench::floorReadTwice()
{
    qint64 tokens = 0;
    QBENCHMARK {
        tokens = readThrough(FDocument) + readThrough(FDocument);
    }
    QVERIFY(tokens > 0);
}

void TReplyBench::floorReadOnce()
{
    qint64 tokens = 0;
    QBENCHMARK {
        tokens = readThrough(FDocument);
    }
    QVERIFY(tokens > 0);
}

void TReplyBench::decodeOnly()
{
    const QString stored = [] {
        QFile file(QStringLiteral(":/QUESTFILE"));
        return file.open(QIODevice::ReadOnly) ? TCodePage(kResourceCodePage).toUnicode(file.readAll()) : QString();
    }();
    // The reader keeps its code page, tables and all, from call to call.
    const TCodePage codePage(kAnsiCodePage);
    QString text;
    QBENCHMARK {
        text = decodeQuestText(stored, codePage);
    }
    QCOMPARE(text, FDocument);
}

void TReplyBench::loadOnly()
{
    bool loaded = false;
    QBENCHMARK {
        TXmlDocument document;
        loaded = LoadQuestDocument(document, FDocument);
    }
    QVERIFY(loaded);
}

// Paid once, when the reader is made at start-up.
void TReplyBench::codePageTables()
{
    bool tables = false;
    QBENCHMARK {
        tables = TCodePage(kAnsiCodePage).isTableDriven();
    }
    QVERIFY(tables);
}

namespace {

// Nanoseconds that runs calls of work take.
template <typename Work>
double timed(int runs, Work &&work)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        work();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

} // namespace

// Wall time against the floor in rounds that take turns, and the median of
// the per-round ratios: on a shared machine the drift of the clock rate and
// of the neighbours' load falls on both halves of a round alike, where
// medians taken one after the other compare different moments.
// OSRIC_REPLY_ROUNDS=201 bench_reply alternatingRounds
void TReplyBench::alternatingRounds()
{
    const int rounds = qEnvironmentVariableIntValue("OSRIC_REPLY_ROUNDS");
    if (rounds <= 0)
        QSKIP("set OSRIC_REPLY_ROUNDS to the number of rounds");
    constexpr int runs = 20;  // about 5 ms a half
    QString reply;
    qint64 tokens = 0;
    const auto accepted = [&] { reply = TQuestReader(FAwaiting).Process(FAccepted); };
    const auto rejected = [&] { reply = TQuestReader(FAwaiting).Process(FRejected); };
    const auto readTwice = [&] { tokens += readThrough(FDocument) + readThrough(FDocument); };
    const auto readOnce = [&] { tokens += readThrough(FDocument); };
    std::vector<double> acceptedRatios, rejectedRatios, rejectedOnceRatios, acceptedNs, twiceNs;
    for (int round = 0; round < rounds; ++round) {
        double a, r, t, o;
        if (round % 2 == 0) {
            a = timed(runs, accepted);
            r = timed(runs, rejected);
            t = timed(runs, readTwice);
            o = timed(runs, readOnce);
        } else {
            o = timed(runs, readOnce);
            t = timed(runs, readTwice);
            r = timed(runs, rejected);
            a = timed(runs, accepted);
        }
        acceptedRatios.push_back(a / t);
        rejectedRatios.push_back(r / t);
        rejectedOnceRatios.push_back(r / o);
        acceptedNs.push_back(a / runs);
        twiceNs.push_back(t / runs);
    }
    QVERIFY(tokens > 0);
    QVERIFY(!reply.isEmpty());
    std::printf("reply.rounds %d\n", rounds);
    std::printf("reply.wall.accepted_us %.1f\n", median(acceptedNs) / 1000);
    std::printf("reply.wall.floor_twice_us %.1f\n", median(twiceNs) / 1000);
    std::printf("reply.wall.accepted_ratio %.3f\n", median(acceptedRatios));
    std::printf("reply.wall.rejected_ratio %.3f\n", median(rejectedRatios));
    std::printf("reply.wall.rejected_once_ratio %.3f\n", median(rejectedOnceRatios));
}

QTEST_GUILESS_MAIN(TReplyBench)
#include "ReplyBench.moc"
