/*
 * Tests TQuestReader, which walks a quest document one entry at a time. The first Process call
 * only shows entry 0's message; each later call checks one typed answer, and Index and State
 * report where the reader stands. Fixtures are found under data/, passed through readFixture and
 * encodeQuestResource, and handed to the constructor; playReaderAt replays known answers of
 * play.xml to reach a given entry. The cases cover how input is trimmed and lower-cased before
 * matching, the $ANY wildcard, the finished state, the order of nested entries, parse and format
 * errors that leave the reader where it failed, code pages, and the helpers trimText and
 * normalizedAnswer.
 */
#include "Base64.h"
#include "QuestFixtures.h"
#include "CodePage.h"
#include "QuestError.h"
#include "QuestReader.h"
#include "TextUtil.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The reply Process gives when no answer of the current entry matches; the entry and state stay as
// they were.
const QString kWrongAnswer = QStringLiteral("> Неверный ответ!!!");

// QFINDTESTDATA locates the named file under data/ beside the test, so the tests run from any
// working directory; the result is the byte form the reader's constructor takes.
#define FIXTURE(name) encodeQuestResource(readFixture(QFINDTESTDATA(QStringLiteral("data/") + QStringLiteral(name))))

// A message as the document holds it: on its own line, the closing tag two tabs in.
QString laidOut(const QString &message)
{
    // For example, laidOut("Конец") gives "\nКонец\n\t\t", the text between <question> and
    // </question> kept verbatim.
    return QLatin1Char('\n') + message + QStringLiteral("\n\t\t");
}

// Messages of play.xml's entries 0 to 3; kPlay4 is the closing message, shown once the wildcard
// entry is passed.
const QString kPlay1 = QStringLiteral("Osric Vantle - Привет! Как зовут моего кота?");
const QString kPlay2 = QStringLiteral("Osric Vantle - Верно. Сколько у него лап: один, два, три?");
const QString kPlay3 = QStringLiteral("Osric Vantle - Теперь скажи что угодно.");
const QString kPlay4 = QStringLiteral("Конец пути: улица Тихая, дом 7, квадрат Б2.");

// A play.xml reader standing at entry `index`, its message shown.
TQuestReader playReaderAt(const QByteArray &resource, qint32 index)
{
    // One accepted answer for each of entries 0, 1 and 2 of play.xml; "x" only has to pass the
    // wildcard entry.
    static const QString firstAnswers[] = { QStringLiteral("мурзик"), QStringLiteral("один"), QStringLiteral("x") };
    TQuestReader reader(resource);
    // This first call only shows entry 0's message, so its input does not matter; afterwards index
    // 0 means entry 0 is awaiting an answer.
    reader.Process(QString());
    // index must be 0 to 3: a larger one reads past firstAnswers, and 3 replays every answer and
    // finishes the quest.
    for (qint32 i = 0; i < index; ++i)
        reader.Process(firstAnswers[i]);
    return reader;
}

} // namespace

class TestQuestReader : public QObject
{
    Q_OBJECT

private slots:
    void newReaderStandsAtStart();
    void firstCallShowsFirstMessageWhateverTheInput_data();
    void firstCallShowsFirstMessageWhateverTheInput();
    void singleEntryFinishesOnFirstCall();
    void answerMatchesTrimmedAndLowerCased_data();
    void answerMatchesTrimmedAndLowerCased();
    void wildcardAcceptsEveryInput_data();
    void wildcardAcceptsEveryInput();
    void matchOnLastAnswerGivesNextMessageAlone();
    void wrongAnswerKeepsEntry();
    void entryWithoutAnswerElementsNeverLeaves();
    void acceptedAtSecondLastFinishes();
    void finishedReaderIgnoresEveryInput_data();
    void finishedReaderIgnoresEveryInput();
    void nestedEntriesCountInDocumentOrder();
    void whiteSpaceInResourceGivesSameDocument();
    void unparsableScriptRaisesReasonAndExcerpt_data();
    void unparsableScriptRaisesReasonAndExcerpt();
    void missingPartsRaiseErrorsNamingTheEntry_data();
    void missingPartsRaiseErrorsNamingTheEntry();
    void answerWithoutValueIsHarmlessWhenNotReached();
    void windows1251ReadsCyrillicAsWritten();
    void windows1252GarblesCyrillicButStillLoads();
    void unknownAnsiCodePageFailsConstruction();
    void trimTextStripsControlCharactersOnly_data();
    void trimTextStripsControlCharactersOnly();
    void lowerCasingIsTheSameInEveryLocale_data();
    void lowerCasingIsTheSameInEveryLocale();
};

void TestQuestReader::newReaderStandsAtStart()
{
    // A freshly built reader has shown nothing yet: it stands at entry 0 in qsStart.
    const TQuestReader reader(FIXTURE("play.xml"));
    QCOMPARE(reader.Index(), 0);
    QCOMPARE(reader.State(), qsStart);
}

void TestQuestReader::firstCallShowsFirstMessageWhateverTheInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addRow("an empty input") << QString();
    QTest::addRow("a right answer to the first entry") << QStringLiteral("мурзик");
    QTest::addRow("a wildcard") << QStringLiteral("$ANY");
}

void TestQuestReader::firstCallShowsFirstMessageWhateverTheInput()
{
    QFETCH(QString, input);
    // The input of the first call is never matched, so even a right answer or the wildcard leaves
    // the reader at entry 0.
    TQuestReader reader(FIXTURE("play.xml"));
    // The message keeps the line break after <question> and the one and the tabs before </question>.
    QCOMPARE(reader.Process(input), laidOut(kPlay1));
    QCOMPARE(reader.Index(), 0);
    QCOMPARE(reader.State(), qsAwaitAnswer);
}

void TestQuestReader::singleEntryFinishesOnFirstCall()
{
    // With a single entry, showing its message ends the quest, and every later call returns an
    // empty string.
    TQuestReader reader(FIXTURE("one_entry.xml"));
    QCOMPARE(reader.Process(QString()), laidOut(QStringLiteral("Единственное сообщение.")));
    QCOMPARE(reader.Index(), 0);
    QCOMPARE(reader.State(), qsFinished);
    QCOMPARE(reader.Process(QStringLiteral("$any")), QString());
    QCOMPARE(reader.State(), qsFinished);
}

void TestQuestReader::answerMatchesTrimmedAndLowerCased_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("accepted");

    // Accepted answers of the first entry: "Барсик", "мурзик", "белый кот", "  Луна ", "Cat", "ёжик".
    QTest::addRow("the value as written") << QStringLiteral("мурзик") << true;
    QTest::addRow("the value in capitals") << QStringLiteral("МУРЗИК") << true;
    QTest::addRow("mixed case with blanks tabs and line breaks around")
        << QStringLiteral(" \t\r\nМуРзИк \n\t") << true;
    // \x01 and \x1F are trimmed like blanks, because trimming removes every code up to 32.
    QTest::addRow("other control characters around") << QStringLiteral("\x01мурзик\x1F") << true;
    QTest::addRow("a capitalised value typed in lower case") << QStringLiteral("барсик") << true;
    QTest::addRow("a value with blanks around typed bare") << QStringLiteral("луна") << true;
    QTest::addRow("a Latin value in capitals") << QStringLiteral("CAT") << true;
    QTest::addRow("two words as written") << QStringLiteral("Белый Кот") << true;
    // Only the ends are trimmed; the blanks inside must equal the stored value exactly.
    QTest::addRow("two words with an extra blank between") << QStringLiteral("белый  кот") << false;
    QTest::addRow("two words run together") << QStringLiteral("белыйкот") << false;
    // U+00A0 is above 32, so it is not trimmed and the input no longer matches.
    QTest::addRow("a no-break space around is not trimmed") << QStringLiteral("\u00A0мурзик") << false;
    // "е" and "ё" stay different letters, while "ЁЖИК" lower-cases to "ёжик" and matches.
    QTest::addRow("e for yo is another letter") << QStringLiteral("ежик") << false;
    QTest::addRow("yo in capitals") << QStringLiteral("ЁЖИК") << true;
    QTest::addRow("one letter more") << QStringLiteral("мурзикк") << false;
    QTest::addRow("punctuation is not dropped") << QStringLiteral("мурзик!") << false;
    QTest::addRow("an empty input") << QString() << false;
    // Typed input is never a wildcard; only an answer value in the document acts as one.
    QTest::addRow("the wildcard word itself") << QStringLiteral("$any") << false;
}

void TestQuestReader::answerMatchesTrimmedAndLowerCased()
{
    QFETCH(QString, input);
    QFETCH(bool, accepted);

    // Entry 0's message has been shown, so this Process compares the input against entry 0's
    // answers.
    TQuestReader reader = playReaderAt(FIXTURE("play.xml"), 0);
    const QString reply = reader.Process(input);
    if (accepted) {
        QCOMPARE(reply, laidOut(kPlay2));
        QCOMPARE(reader.Index(), 1);
    } else {
        QCOMPARE(reply, kWrongAnswer);
        QCOMPARE(reader.Index(), 0);
    }
    // Entry 1 still awaits an answer after a match, and entry 0 does after a miss, so the state is
    // the same either way.
    QCOMPARE(reader.State(), qsAwaitAnswer);
}

void TestQuestReader::wildcardAcceptsEveryInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addRow("an empty input") << QString();
    QTest::addRow("blanks only") << QStringLiteral("   ");
    QTest::addRow("any words") << QStringLiteral("что угодно, хоть это");
    QTest::addRow("the wildcard itself") << QStringLiteral("$any");
}

void TestQuestReader::wildcardAcceptsEveryInput()
{
    QFETCH(QString, input);
    // The third entry's only answer is "  $ANY  ": capitals, blanks around.
    TQuestReader reader = playReaderAt(FIXTURE("play.xml"), 2);
    QCOMPARE(reader.Index(), 2);
    // Entry 2 is the second-last, so an accepted input shows the closing message and moves to
    // index 3.
    QCOMPARE(reader.Process(input), laidOut(kPlay4));
    QCOMPARE(reader.Index(), 3);
}

void TestQuestReader::matchOnLastAnswerGivesNextMessageAlone()
{
    TQuestReader reader = playReaderAt(FIXTURE("play.xml"), 1);
    // The reply is the next message alone, laid out as in the document, with nothing added for the
    // match.
    QCOMPARE(reader.Process(QStringLiteral("три")), laidOut(kPlay3));
    QCOMPARE(reader.Index(), 2);
    QCOMPARE(reader.State(), qsAwaitAnswer);
}

void TestQuestReader::wrongAnswerKeepsEntry()
{
    TQuestReader reader = playReaderAt(FIXTURE("play.xml"), 1);
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Wrong answers can be repeated any number of times; each one keeps the entry, and a right
        // answer still advances afterwards.
        QCOMPARE(reader.Process(QStringLiteral("четыре")), kWrongAnswer);
        QCOMPARE(reader.Index(), 1);
        QCOMPARE(reader.State(), qsAwaitAnswer);
    }
    QCOMPARE(reader.Process(QStringLiteral("два")), laidOut(kPlay3));
}

void TestQuestReader::entryWithoutAnswerElementsNeverLeaves()
{
    // This fixture's entry has an answers element holding no answer, so nothing can ever match.
    TQuestReader reader(FIXTURE("empty_answers.xml"));
    QCOMPARE(reader.Process(QString()), laidOut(QStringLiteral("Здесь ответов нет.")));
    const QString inputs[] = { QString(), QStringLiteral("$any"), QStringLiteral("что-нибудь") };
    for (const QString &input : inputs) {
        // Here the reply is an empty string, not the wrong-answer text, and the reader stays at
        // entry 0.
        QCOMPARE(reader.Process(input), QString());
        QCOMPARE(reader.Index(), 0);
        QCOMPARE(reader.State(), qsAwaitAnswer);
    }
}

// The closing entry holds an answer without a value: it is never looked at.
void TestQuestReader::acceptedAtSecondLastFinishes()
{
    TQuestReader reader = playReaderAt(FIXTURE("play.xml"), 2);
    QCOMPARE(reader.State(), qsAwaitAnswer);
    // Accepting at the second-last entry shows the last message and finishes at once; the closing
    // entry never awaits an answer.
    QCOMPARE(trimText(reader.Process(QStringLiteral("привет"))), kPlay4);
    QCOMPARE(reader.Index(), 3);
    QCOMPARE(reader.State(), qsFinished);
}

void TestQuestReader::finishedReaderIgnoresEveryInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addRow("an empty input") << QString();
    QTest::addRow("a former right answer") << QStringLiteral("мурзик");
    QTest::addRow("a wildcard") << QStringLiteral("$any");
}

void TestQuestReader::finishedReaderIgnoresEveryInput()
{
    QFETCH(QString, input);
    // Index 3 replays all three answers, so the reader is finished before the loop.
    TQuestReader reader = playReaderAt(FIXTURE("play.xml"), 3);
    QCOMPARE(reader.State(), qsFinished);
    for (int call = 0; call < 2; ++call) {
        QCOMPARE(reader.Process(input), QString());
        QCOMPARE(reader.Index(), 3);
        QCOMPARE(reader.State(), qsFinished);
    }
}

// The root is itself a "quest" and does not count; an entry nested in the
// first comes second, before the first entry's later sibling.
void TestQuestReader::nestedEntriesCountInDocumentOrder()
{
    TQuestReader reader(FIXTURE("nested.xml"));
    // nested.xml's messages have no line breaks around them, so they are compared bare.
    QCOMPARE(reader.Process(QString()), QStringLiteral("Первое"));
    QCOMPARE(reader.Process(QStringLiteral("два")), kWrongAnswer);
    QCOMPARE(reader.Process(QStringLiteral("раз")), QStringLiteral("Второе"));
    QCOMPARE(reader.Index(), 1);
    QCOMPARE(reader.Process(QStringLiteral("раз")), kWrongAnswer);
    QCOMPARE(reader.Process(QStringLiteral("два")), QStringLiteral("Третье"));
    QCOMPARE(reader.Index(), 2);
    // The third entry in document order is the last, so reaching it finishes the quest.
    QCOMPARE(reader.State(), qsFinished);
}

void TestQuestReader::whiteSpaceInResourceGivesSameDocument()
{
    const QByteArray resource = FIXTURE("play.xml");
    QByteArray flat = resource;
    // flat drops every CRLF from the encoded resource.
    flat.replace("\r\n", "");
    QByteArray noisy = resource;
    // The fixed seed makes the insert positions and pieces the same on every run.
    QRandomGenerator random(1251);
    static const char noise[][3] = { " ", "\t", "\r\n", "\n" };
    for (int i = 0; i < 60; ++i)
        noisy.insert(random.bounded(noisy.size() + 1), noise[random.bounded(4)]);

    for (const QByteArray &variant : { flat, noisy }) {
        TQuestReader reader(variant);
        QCOMPARE(reader.Process(QString()), laidOut(kPlay1));
        // Equal messages show that white space in the resource bytes never reaches the document;
        // "cat" matches the stored "Cat".
        QCOMPARE(reader.Process(QStringLiteral("cat")), laidOut(kPlay2));
    }
}

void TestQuestReader::unparsableScriptRaisesReasonAndExcerpt_data()
{
    QTest::addColumn<QByteArray>("resource");
    QTest::addColumn<QString>("message");

    // Each expected text is the parser's reason, then ": ", a line break and an excerpt of the
    // document where parsing stopped.
    QTest::addRow("a missing closing root tag names the root")
        << FIXTURE("unclosed_root.xml") << QStringLiteral("The following tags were not closed: quests.: \n\t</quest>");
    QTest::addRow("an empty resource decodes to no document")
        << QByteArray() << QStringLiteral("Premature end of document.: \n");
    QTest::addRow("a resource of only line ends decodes to no document")
        << QByteArray("\r\n\r\n") << QStringLiteral("Premature end of document.: \n");
    QTest::addRow("mismatched tags")
        << encodeQuestResource(QStringLiteral("<quests>\r\n\t<quest></quests>"))
        << QStringLiteral("Opening and ending tag mismatch.: \n\t<quest></quests>");
    QTest::addRow("a document type declaration")
        << encodeQuestResource(QStringLiteral("<!DOCTYPE quests>\r\n<quests/>"))
        << QStringLiteral("Document type declarations are not supported.: \n<!DOCTYPE");
}

void TestQuestReader::unparsableScriptRaisesReasonAndExcerpt()
{
    QFETCH(QByteArray, resource);
    QFETCH(QString, message);

    // Construction does not parse; the error comes from Process.
    TQuestReader reader(resource);
    // A failed parse leaves index 0 and qsStart, so the second call parses again and fails the
    // same way.
    for (int call = 0; call < 2; ++call) {
        try {
            reader.Process(QString());
            QFAIL("no error raised");
        } catch (const EXmlParseError &error) {
            QCOMPARE(error.message(), message);
            // what() carries the same text as message(), encoded as UTF-8.
            QCOMPARE(QString::fromUtf8(error.what()), message);
        }
        QCOMPARE(reader.Index(), 0);
        QCOMPARE(reader.State(), qsStart);
    }
}

void TestQuestReader::missingPartsRaiseErrorsNamingTheEntry_data()
{
    QTest::addColumn<QByteArray>("resource");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("index");
    QTest::addColumn<TQuestState>("state");

    // With no entries, the failure comes while the first message is due: index 0, state qsAsk.
    QTest::addRow("a quest without entries fails where the first message is due")
        << FIXTURE("no_entries.xml") << QStringList{ QString() } << QStringLiteral("The quest has no entries.") << 0
        << qsAsk;
    // Error texts number entries from 1: the index has already moved to 1 when the question is
    // looked for, and the message names entry 2.
    QTest::addRow("an entry without a question fails once it is reached, already counted")
        << FIXTURE("missing_question.xml") << QStringList{ QString(), QStringLiteral("дальше") }
        << QStringLiteral("Entry 2 has no \"question\" element.") << 1 << qsAsk;
    QTest::addRow("an entry without answers fails when an answer is examined")
        << FIXTURE("missing_answers.xml") << QStringList{ QString(), QStringLiteral("что-то") }
        << QStringLiteral("Entry 1 has no \"answers\" element.") << 0 << qsAwaitAnswer;
    // "нет" does not match answer 1, so the walk goes on to answer 2, which has no value
    // attribute.
    QTest::addRow("an answer without a value fails when the walk reaches it")
        << FIXTURE("missing_value.xml") << QStringList{ QString(), QStringLiteral("нет") }
        << QStringLiteral("Answer 2 of entry 1 has no \"value\" attribute.") << 0 << qsAwaitAnswer;
}

void TestQuestReader::missingPartsRaiseErrorsNamingTheEntry()
{
    QFETCH(QByteArray, resource);
    QFETCH(QStringList, inputs);
    QFETCH(QString, message);
    QFETCH(int, index);
    QFETCH(TQuestState, state);

    TQuestReader reader(resource);
    // Every input but the last is played first, to bring the reader to the step that fails.
    for (qsizetype i = 0; i + 1 < inputs.size(); ++i)
        reader.Process(inputs[i]);
    // The state stays where the failure left it, so the next call fails alike.
    for (int call = 0; call < 2; ++call) {
        try {
            reader.Process(inputs.last());
            QFAIL("no error raised");
        } catch (const EQuestFormatError &error) {
            QCOMPARE(error.message(), message);
        }
        QCOMPARE(reader.Index(), index);
        QCOMPARE(reader.State(), state);
    }
}

void TestQuestReader::answerWithoutValueIsHarmlessWhenNotReached()
{
    // "Да" matches answer 1, so the walk stops before answer 2 and its missing value is never
    // read.
    TQuestReader reader(FIXTURE("missing_value.xml"));
    QCOMPARE(trimText(reader.Process(QString())), QStringLiteral("Да или нет?"));
    QCOMPARE(trimText(reader.Process(QStringLiteral("Да"))), QStringLiteral("Последнее."));
    QCOMPARE(reader.State(), qsFinished);
}

void TestQuestReader::windows1251ReadsCyrillicAsWritten()
{
    // Without a code page argument, the Cyrillic text reads as written.
    TQuestReader reader(FIXTURE("cyrillic.xml"));
    QCOMPARE(trimText(reader.Process(QString())), QStringLiteral("Алло, это Яна?"));
    // These are the Windows-1252 letters for the bytes that store "да", so under the default
    // reading they do not match.
    QCOMPARE(reader.Process(QStringLiteral("\u00E4\u00E0")), kWrongAnswer);
    QCOMPARE(trimText(reader.Process(QStringLiteral("ДА"))), QStringLiteral("Конец"));
}

// Every byte above 127 comes out as the Windows-1252 character of that byte;
// the markup is ASCII and loads unchanged.
void TestQuestReader::windows1252GarblesCyrillicButStillLoads()
{
    // The second argument names the ANSI code page used to read the resource bytes.
    TQuestReader reader(FIXTURE("cyrillic.xml"), "WINDOWS-1252");
    const QString first = trimText(reader.Process(QString()));
    QCOMPARE(first, QStringLiteral("Àëëî, ýòî ßíà?"));
    QCOMPARE(first.at(0), QChar(0x00C0));  // the Cyrillic capital A as A with grave accent
    QCOMPARE(reader.State(), qsAwaitAnswer);
    // "да" is stored as the bytes E4 E0: only their Windows-1252 letters match.
    QCOMPARE(reader.Process(QStringLiteral("да")), kWrongAnswer);
    QCOMPARE(reader.Index(), 0);
    // "ÄÀ" lower-cases to "äà", the stored value as Windows-1252 reads it.
    QCOMPARE(trimText(reader.Process(QStringLiteral("ÄÀ"))), QStringLiteral("Êîíåö"));
    QCOMPARE(reader.State(), qsFinished);
}

void TestQuestReader::unknownAnsiCodePageFailsConstruction()
{
    try {
        // An unknown code page name throws from the constructor itself, not later from Process as
        // parse errors do.
        TQuestReader reader(FIXTURE("play.xml"), "NO-SUCH-CODE-PAGE");
        QFAIL("no error raised");
    } catch (const EEncodingError &error) {
        QCOMPARE(error.message(), QStringLiteral("Invalid code page"));
    }
}

void TestQuestReader::trimTextStripsControlCharactersOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");

    QTest::addRow("blanks tabs and line breaks go") << QStringLiteral(" \t\r\n a b \r\n\t ") << QStringLiteral("a b");
    // Codes 0, 1 and 31 go, but DEL (127) is above 32 and stays at the end, and so does the blank
    // before it.
    QTest::addRow("every code up to 32 goes")
        << (QChar(0) + QStringLiteral("\x01\x1F x \x7F")) << QStringLiteral("x \x7F");
    QTest::addRow("a no-break space stays") << QStringLiteral("\u00A0x\u00A0") << QStringLiteral("\u00A0x\u00A0");
    QTest::addRow("inner white space stays") << QStringLiteral("a\t\n b") << QStringLiteral("a\t\n b");
    // Input made only of blanks trims to an empty string.
    QTest::addRow("nothing but blanks leaves nothing") << QStringLiteral(" \t ") << QString();
}

void TestQuestReader::trimTextStripsControlCharactersOnly()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(trimText(text), trimmed);
}

void TestQuestReader::lowerCasingIsTheSameInEveryLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalized");

    // Where a locale-aware lower-casing would give other letters, the answer
    // is still what the build without ICU (portable, Windows) compares.
    QTest::addRow("Turkish: dotless capital I is i") << u"tr_TR"_s << u"TITLE"_s << u"title"_s;
    QTest::addRow("Turkish: dotted capital I is i and a combining dot")
        << u"tr_TR"_s << u"\u0130STANBUL"_s << u"i\u0307stanbul"_s;
    QTest::addRow("Azerbaijani: as Turkish") << u"az_AZ"_s << u"BIR"_s << u"bir"_s;
    QTest::addRow("Lithuanian: I with grave keeps no dot") << u"lt_LT"_s << u"\u00CC"_s << u"\u00EC"_s;
    QTest::addRow("Lithuanian: I before an accent keeps no dot")
        << u"lt_LT"_s << u"I\u0301"_s << u"i\u0301"_s;
    QTest::addRow("Greek: sigma at a word's end stays sigma")
        << u"el_GR"_s << u"\u039F\u0394\u039F\u03A3"_s << u"\u03BF\u03B4\u03BF\u03C3"_s;
    QTest::addRow("Greek: final sigma typed as such stays") << u"el_GR"_s << u"\u03BF\u03B4\u03BF\u03C2"_s
                                                          << u"\u03BF\u03B4\u03BF\u03C2"_s;
    QTest::addRow("Russian: as in every locale") << u"ru_RU"_s << u"\u0401\u0416\u0418\u041A"_s
                                                << u"\u0451\u0436\u0438\u043A"_s;
}

void TestQuestReader::lowerCasingIsTheSameInEveryLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, normalized);

    // The default locale is restored before QCOMPARE, because a failing comparison returns from
    // the function and would leave tr_TR and the like set for later rows.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    // The answer form must not depend on the default locale; the rows expect the
    // locale-independent lower case.
    const QString got = normalizedAnswer(typed);
    QLocale::setDefault(before);
    QCOMPARE(got, normalized);
}

// The tests need no application object, so none is created.
QTEST_APPLESS_MAIN(TestQuestReader)
#include "tst_questreader.moc"
