/*
 * Reads the quest source named by OSRIC_QUEST_SOURCE and collects, in document order, each quest's
 * question text and its answer values. The bytes are taken as UTF-8, or as the resource code page
 * when they are not valid UTF-8. Both tests then drive a fresh TQuestReader through those entries:
 * one plays straight to the end with each entry's first answer, after first giving a wrong one;
 * the other checks every listed answer of every entry. initTestCase must fill FEntries before
 * either test runs.
 */
#include "CodePage.h"
#include "QuestReader.h"
#include "TextUtil.h"
#include "XmlDocument.h"

#include <QFile>
#include <QStringDecoder>
#include <QTest>

// Plays the quest the program carries, with the answers read from its source.
namespace {

// One quest as the source lists it: the question text and every answer value, in source order.
struct TEntry
{
    QString message;
    QStringList answers;
};

QList<TEntry> readSource()
{
    QFile file(QStringLiteral(OSRIC_QUEST_SOURCE));
    // An unreadable file, like an unparsable one below, gives an empty list, which initTestCase
    // then rejects.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence sends the whole file back through the resource code page, decoded
    // again from its first byte.
    if (utf8.hasError())
        text = TCodePage(kResourceCodePage).toUnicode(bytes);

    TXmlDocument document;
    if (!document.loadXml(text))
        return {};
    QList<TEntry> entries;
    const TXmlNodeList quests = document.getElementsByTagName(u"quest");
    for (qint32 i = 0; i < quests.length(); ++i) {
        TEntry entry;
        entry.message = quests.item(i).selectSingleNode(u"question").text();
        const TXmlNodeList answers = quests.item(i).selectSingleNode(u"answers").selectNodes(u"answer");
        for (qint32 j = 0; j < answers.length(); ++j)
            entry.answers.append(answers.item(j).attributes().getNamedItem(u"value").text());
        entries.append(entry);
    }
    return entries;
}

} // namespace

class TestEmbeddedQuest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playsToTheAddressWithFirstAnswers();
    void everyListedAnswerMovesOn();

private:
    QList<TEntry> FEntries;
};

void TestEmbeddedQuest::initTestCase()
{
    FEntries = readSource();
    // Two entries at least, since each test compares an entry's answer with the next entry's
    // message.
    QVERIFY2(FEntries.size() >= 2, OSRIC_QUEST_SOURCE);
}

void TestEmbeddedQuest::playsToTheAddressWithFirstAnswers()
{
    TQuestReader reader;
    QCOMPARE(reader.Process(QString()), FEntries[0].message);
    // Stops one short of the last entry, which has no next message to compare against.
    for (qsizetype i = 0; i + 1 < FEntries.size(); ++i) {
        QCOMPARE(reader.State(), qsAwaitAnswer);
        // A control character stands for a wrong answer: the reply is the fixed error line, and
        // the next comparison shows the reader did not move on.
        QCOMPARE(reader.Process(QStringLiteral("\x01")), QStringLiteral("> Неверный ответ!!!"));
        QCOMPARE(reader.Process(FEntries[i].answers.first()), FEntries[i + 1].message);
        QCOMPARE(reader.Index(), qint32(i + 1));
    }
    QCOMPARE(reader.State(), qsFinished);
    // Once finished, any further input gives an empty reply.
    QCOMPARE(reader.Process(QStringLiteral("ещё")), QString());
}

void TestEmbeddedQuest::everyListedAnswerMovesOn()
{
    for (qsizetype entry = 0; entry + 1 < FEntries.size(); ++entry) {
        for (const QString &answer : FEntries[entry].answers) {
            TQuestReader reader;
            reader.Process(QString());
            // Each answer is tried on a new reader, replayed with first answers up to the entry
            // under test, so no answer's outcome leaks into another's.
            for (qsizetype i = 0; i < entry; ++i)
                reader.Process(FEntries[i].answers.first());
            QCOMPARE(reader.Index(), qint32(entry));
            // Typed as a player might: upper case, a blank after.
            QCOMPARE(reader.Process(QLocale().toUpper(trimText(answer)) + QLatin1Char(' ')),
                     FEntries[entry + 1].message);
        }
    }
}

QTEST_APPLESS_MAIN(TestEmbeddedQuest)
#include "tst_embeddedquest.moc"
