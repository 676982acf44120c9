/*
 * Reads the resource :/QUESTFILE built into the program and the quest source once, in
 * initTestCase, and parses the source's text into entries of message and answer values. The first
 * tests hold the resource against the source: it must be the Base64 of the source text in
 * Windows-1251, in CR LF lines of 76 characters. The others check the shape of the repository's
 * own quest and are skipped, through ownQuest, when the build embeds another quest.
 */
#include "Base64.h"
#include "CodePage.h"
#include "QuestReader.h"
#include "QuestSource.h"
#include "XmlDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#ifndef OSRIC_QUEST_SOURCE
#error "OSRIC_QUEST_SOURCE names the quest source that the build embeds"
#endif
#ifndef OSRIC_OWN_QUEST
#error "OSRIC_OWN_QUEST names the repository's quest"
#endif

// The resource the program carries, against the source it is built from;
// and the facts of the repository's own quest that the build must keep.
class TestQuestFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void resourceDecodesToTheSource();
    void resourceIsBase64InLinesOf76();
    void documentLeavesNoPad();

    void questHasFiveEntriesWithTheirAnswers();
    void messagesNameTheSpeakerExceptTheAddress();
    void answersAreSingleWordsWithOneLatinWord();
    void sourceIsLaidOutAsWritten();
    void everyNonAsciiCharacterIsACyrillicLetter();

private:
    static bool ownQuest();

    // message keeps the question's text untrimmed, with the line ends and tabs around it; answers
    // keeps the value attributes in document order.
    struct TEntry
    {
        QString message;
        QStringList answers;
    };

    QByteArray FResource;
    QByteArray FSource;
    QString FSourceText;
    QList<TEntry> FEntries;
};

void TestQuestFile::initTestCase()
{
    QFile resource(u":/QUESTFILE"_qs);
    QVERIFY(resource.open(QIODevice::ReadOnly));
    FResource = resource.readAll();

    QFile source(QStringLiteral(OSRIC_QUEST_SOURCE));
    QVERIFY(source.open(QIODevice::ReadOnly));
    FSource = source.readAll();
    // The text readQuestSource gives is the reference that the resource's decodings and the parse
    // are held against.
    FSourceText = readQuestSource(FSource).text;

    TXmlDocument document;
    QVERIFY(document.loadXml(FSourceText));
    const TXmlNodeList entries = document.getElementsByTagName(u"quest");
    for (qint32 i = 0; i < entries.length(); ++i) {
        TEntry entry;
        entry.message = entries.item(i).selectSingleNode(u"question").text();
        // Answers are taken from the first answers element of each quest entry.
        const TXmlNodeList answers = entries.item(i).selectSingleNode(u"answers").selectNodes(u"answer");
        for (qint32 j = 0; j < answers.length(); ++j)
            entry.answers << answers.item(j).attributes().getNamedItem(u"value").text();
        FEntries << entry;
    }
}

// The shape facts belong to the repository's quest, not to one built in with OSRIC_QUEST.
bool TestQuestFile::ownQuest()
{
    return QFileInfo(QStringLiteral(OSRIC_QUEST_SOURCE)).canonicalFilePath()
           == QFileInfo(QStringLiteral(OSRIC_OWN_QUEST)).canonicalFilePath();
}

void TestQuestFile::resourceDecodesToTheSource()
{
    // The decoded bytes are the source in Windows-1251, so converting them to Unicode with that
    // code page must give the source text.
    const QByteArray document = decodeBase64(FResource);
    QCOMPARE(TCodePage("WINDOWS-1251").toUnicode(document), FSourceText);
    // And through the reader's own step, which goes by the ANSI code page.
    QCOMPARE(decodeQuestText(QString::fromLatin1(FResource)), FSourceText);
}

void TestQuestFile::resourceIsBase64InLinesOf76()
{
    // With no final line end, splitting at '\n' leaves each line but the last ending in '\r'.
    QVERIFY(!FResource.endsWith('\n'));
    const QList<QByteArray> lines = FResource.split('\n');
    QVERIFY(lines.size() > 1);
    const QRegularExpression alphabet(u"^[A-Za-z0-9+/]+$"_qs);
    const QRegularExpression padded(u"^[A-Za-z0-9+/]+={0,2}$"_qs);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        const bool last = i == lines.size() - 1;
        if (!last) {
            QVERIFY2(line.endsWith('\r'), qPrintable(u"line %1 does not end with CR LF"_qs.arg(i + 1)));
            line.chop(1);
            // Every full line is 76 characters once its CR is cut; only the last may be shorter,
            // from 1 to 76, and only it may end in up to two '='.
            QCOMPARE(line.size(), 76);
        } else {
            QVERIFY(line.size() >= 1 && line.size() <= 76);
        }
        QVERIFY2((last ? padded : alphabet).match(QString::fromLatin1(line)).hasMatch(), line.constData());
    }
    // Strict Base64 of the source, with the line ends taken out.
    QByteArray joined = FResource;
    // With CR LF removed, strict decoding rejects any character outside Base64, and the result
    // must equal the source text encoded back to Windows-1251.
    joined.replace("\r\n", "");
    const auto strict = QByteArray::fromBase64Encoding(joined, QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(strict);
    QCOMPARE(strict.decoded, TCodePage("WINDOWS-1251").fromUnicode(FSourceText));
}

void TestQuestFile::documentLeavesNoPad()
{
    if (!ownQuest())
        QSKIP("The build carries another quest.");
    // No '=' pad appears only when the byte count divides by 3: 3 bytes give 4 characters, while 4
    // bytes would give 8 with two '='.
    QVERIFY(!FResource.contains('='));
    QCOMPARE(decodeBase64(FResource).size() % 3, 0);
}

void TestQuestFile::questHasFiveEntriesWithTheirAnswers()
{
    if (!ownQuest())
        QSKIP("The build carries another quest.");
    QList<qsizetype> counts;
    for (const TEntry &entry : FEntries)
        counts << entry.answers.size();
    // Answer counts per entry in order are 10, 4, 4, 4 and 1; the last entry's only answer is
    // $ANY.
    QCOMPARE(counts, (QList<qsizetype>{10, 4, 4, 4, 1}));
    QCOMPARE(FEntries.last().answers, QStringList{u"$ANY"_qs});
}

void TestQuestFile::messagesNameTheSpeakerExceptTheAddress()
{
    if (!ownQuest())
        QSKIP("The build carries another quest.");
    const QRegularExpression latin(u"[A-Za-z]"_qs);
    for (qsizetype i = 0; i < FEntries.size(); ++i) {
        const QString &message = FEntries.at(i).message;
        // Alone on its line: the tag's line end before it, two tabs before the closing tag.
        QVERIFY(message.startsWith(u'\n'));
        QVERIFY(message.endsWith(u"\n\t\t"));
        // One leading '\n' and the three trailing characters "\n\t\t" are cut: "\nX\n\t\t", of
        // size 5, gives sliced(1, 1), that is "X".
        const QString text = message.sliced(1, message.size() - 4);
        QVERIFY2(!text.contains(u'\n') && !text.isEmpty(), qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression(u"[А-Яа-яЁё]"_qs)), qPrintable(text));
        // The first four entries name the speaker; the fifth, the address, holds no Latin letter
        // and has "квадрат" before a capital Cyrillic letter and a digit.
        if (i < 4) {
            QVERIFY2(text.startsWith(u"Osric Vantle - "), qPrintable(text));
            // The speaker's name is 12 characters, so sliced(12) leaves " - " and the text, which
            // may hold no Latin letter.
            QVERIFY2(!text.sliced(12).contains(latin), qPrintable(text));
        } else {
            QVERIFY2(!text.contains(latin), qPrintable(text));
            QVERIFY(text.contains(QRegularExpression(u"квадрат [А-Я]\\d"_qs)));
        }
    }
}

void TestQuestFile::answersAreSingleWordsWithOneLatinWord()
{
    if (!ownQuest())
        QSKIP("The build carries another quest.");
    // Each answer of the first four entries is a Cyrillic word of 2 to 10 letters, or a Latin word
    // of that length, allowed only in entries 2 and 3.
    const QRegularExpression cyrillicWord(u"^[А-Яа-яЁё]{2,10}$"_qs);
    const QRegularExpression latinWord(u"^[A-Za-z]{2,10}$"_qs);
    QStringList latin;
    for (qsizetype i = 0; i < 4; ++i) {
        const QStringList &answers = FEntries.at(i).answers;
        qsizetype capitals = 0;
        for (const QString &answer : answers) {
            if (latinWord.match(answer).hasMatch()) {
                latin << answer.toLower();
                QVERIFY2(i == 1 || i == 2, qPrintable(answer));
            } else {
                QVERIFY2(cyrillicWord.match(answer).hasMatch(), qPrintable(answer));
            }
            capitals += answer.at(0).isUpper();
        }
        // Only entries 2 and 3 have an answer with a capital first letter, exactly one each.
        QCOMPARE(capitals, (i == 1 || i == 2) ? 1 : 0);

        QStringList lowered;
        for (const QString &answer : answers)
            lowered << answer.toLower();
        lowered.removeDuplicates();
        // Only entry 4 repeats an answer in other letter case, exactly once; the other entries
        // have no such pair.
        QCOMPARE(answers.size() - lowered.size(), i == 3 ? 1 : 0);
    }
    // One Latin word, accepted by the second and the third entry alike.
    QCOMPARE(latin.size(), 2);
    QCOMPARE(latin.at(0), latin.at(1));
}

void TestQuestFile::sourceIsLaidOutAsWritten()
{
    if (!ownQuest())
        QSKIP("The build carries another quest.");
    // No UTF-8 byte order mark; the file ends with "</quests>" and no line end; every '\n' and
    // every '\r' belongs to a CR LF pair; and it has no declaration, comment, CDATA, entity or
    // doctype.
    QVERIFY(!FSource.startsWith("\xEF\xBB\xBF"));
    QVERIFY(FSource.endsWith("</quests>"));
    QCOMPARE(FSource.count('\n'), FSource.count("\r\n"));
    QCOMPARE(FSource.count('\r'), FSource.count("\r\n"));
    for (const char *absent : {"<?", "<!--", "<![CDATA[", "&", "<!DOCTYPE"})
        QVERIFY2(!FSource.contains(absent), absent);

    const QString text = QString::fromUtf8(FSource);
    const QStringList lines = text.split(u"\r\n"_qs);
    const QRegularExpression markup(u"^(\t*)<(/?)(quests|quest|question|answers)>$"_qs);
    const QRegularExpression answer(u"^\t\t\t<answer value = \"[^\"]+\"/>$"_qs);
    // The number of leading tabs each tag must have.
    const QHash<QString, int> depth{{u"quests"_qs, 0}, {u"quest"_qs, 1}, {u"question"_qs, 2}, {u"answers"_qs, 2}};
    qsizetype blank = 0;
    qsizetype strayTabs = 0;
    qsizetype answerLines = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.isEmpty()) {
            ++blank;
            continue;
        }
        if (line == u"\t") {
            ++strayTabs;
            continue;
        }
        if (answer.match(line).hasMatch()) {
            ++answerLines;
            continue;
        }
        const QRegularExpressionMatch tag = markup.match(line);
        if (tag.hasMatch()) {
            QCOMPARE(tag.capturedLength(1), depth.value(tag.captured(3)));
            // An opening question tag must be followed by its message, which starts with neither a
            // tab nor '<', and then by "\t\t</question>"; ++i skips the message, so the loop's own
            // step lands on the closing tag, which then matches at depth 2.
            if (tag.captured(3) == u"question" && tag.captured(2).isEmpty()) {
                QVERIFY(i + 2 < lines.size());
                QVERIFY(!lines.at(i + 1).startsWith(u'\t') && !lines.at(i + 1).startsWith(u'<'));
                QCOMPARE(lines.at(i + 2), u"\t\t</question>"_qs);
                ++i;
            }
            continue;
        }
        // Any other line breaks the layout and is reported with its number counted from 1.
        QFAIL(qPrintable(u"line %1 is out of the layout: %2"_qs.arg(i + 1).arg(line)));
    }
    // 23 is the sum of the answer counts, 10 + 4 + 4 + 4 + 1; there must be blank lines and
    // exactly one line holding a lone tab.
    QCOMPARE(answerLines, 23);
    QVERIFY(blank > 0);
    QCOMPARE(strayTabs, 1);
}

void TestQuestFile::everyNonAsciiCharacterIsACyrillicLetter()
{
    if (!ownQuest())
        QSKIP("The build carries another quest.");
    const QString text = QString::fromUtf8(FSource);
    for (const QChar c : text) {
        if (c.unicode() < 128)
            continue;
        // А to я covers the basic Cyrillic letters, and ё and Ё lie outside that range; canEncode
        // then makes sure Windows-1251 can hold the whole text.
        const bool cyrillic = (c >= u'А' && c <= u'я') || c == u'ё' || c == u'Ё';
        QVERIFY2(cyrillic, qPrintable(QString(c)));
    }
    QVERIFY(TCodePage("WINDOWS-1251").canEncode(text));
}

QTEST_GUILESS_MAIN(TestQuestFile)
#include "tst_questfile.moc"
