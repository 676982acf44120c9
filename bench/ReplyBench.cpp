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

QTEST_GUILESS_MAIN(TReplyBench)
#include "ReplyBench.moc"
