/*
 * Tests the questc tool's check command, along with the source reader and diagnostic list it is
 * built on. Most cases run the tool in-process from the fixtures folder and compare its standard
 * output line by line: one "read as" line per file, then the findings in position order with each
 * note right after the finding it explains, then a summary with counts. The exit code is also
 * checked: 0 when at most warnings and notes are found, 1 on any error, 2 on bad usage. Other
 * cases call readQuestSource, TDiagnosticList or checkQuestText directly. findingsOfAnswers builds
 * a small quest in memory so answer findings can be checked without a fixture file. initTestCase
 * must run first, because every relative file name depends on the folder it makes current.
 */
#include "QuestcRun.h"
#include "FileName.h"
#include "QuestCheck.h"
#include "QuestSource.h"

#include <cstdio>
#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// questc check, run in-process from the fixtures folder so that diagnostics
// carry the short file names written below.
class TestQuestcCheck : public QObject
{
    Q_OBJECT

private slots:
    // Makes the fixtures folder current for every later test, which name their files relative to
    // it.
    void initTestCase();

    // Each *_data slot fills the table its matching test slot reads row by row through QFETCH.
    void brokenQuestIsReportedAtItsPlace_data();
    void brokenQuestIsReportedAtItsPlace();
    void soundQuestHasNothingToReport_data();
    void soundQuestHasNothingToReport();
    void sourceFormIsRecognised_data();
    void sourceFormIsRecognised();
    void severalFilesShareOneSummary();
    void unreadableFileIsAnError();
    void diagnosticsStopAtTheLimit();
    void textIsMadeOnlyForKeptFindings_data();
    void textIsMadeOnlyForKeptFindings();
    void oddFileNamesAreShownUnambiguously_data();
    void oddFileNamesAreShownUnambiguously();
    void badUsageExitsWithTwo_data();
    void badUsageExitsWithTwo();
    void helpIsGivenForTheToolAndEachCommand_data();
    void helpIsGivenForTheToolAndEachCommand();
    void answersNobodyTypesAreNamed_data();
    void answersNobodyTypesAreNamed();
    void lookAlikesOfTheOtherScriptAreNamed_data();
    void lookAlikesOfTheOtherScriptAreNamed();
    void yoNoteIsGivenOncePerAnswerThatMatters_data();
    void yoNoteIsGivenOncePerAnswerThatMatters();
};

namespace {

// The findings of a quest whose first entry lists these answer values
// (written as they stand between the quotes of the XML), as
// "severity: text", notes after the finding they explain.
QStringList findingsOfAnswers(const QStringList &values)
{
    // Values go into the attribute untouched, so character references such as &#160; are decoded
    // by the XML reader. A literal line break or tab is read as a space, as the XML rules for
    // attribute values require.
    QString answers;
    for (const QString &value : values)
        answers += u"<answer value=\""_qs + value + u"\"/>\n"_qs;
    // The quest has two entries. The first entry, which is not the last, is the only one whose
    // answers are examined. The last entry has a single wildcard answer, so it adds no finding of
    // its own, such as the note that the last entry's answers are never examined.
    const QString text = u"<quests>\n<quest><question>Кто там?</question>\n<answers>\n"_qs + answers
                         + u"</answers></quest>\n<quest><question>Конец</question>"
                           "<answers><answer value=\"$ANY\"/></answers></quest>\n</quests>\n"_qs;
    // Holds each finding as "severity: text", with no file or position, because the text is
    // checked in memory.
    QStringList findings;
    // The lambda is a std::function because it calls itself for related diagnostics, which a
    // lambda declared with auto cannot do. The recursion places each note directly after its
    // parent, depth first.
    const std::function<void(const TDiagnostic &)> add = [&](const TDiagnostic &d) {
        // Any severity that is neither Error nor Warning is printed as "note".
        const char *severity = d.severity == TSeverity::Error ? "error" : d.severity == TSeverity::Warning ? "warning" : "note";
        findings << QLatin1StringView(severity) + u": "_qs + d.text;
        for (const TDiagnostic &related : d.related)
            add(related);
    };
    // Only the findings the list kept under its limit are listed. A quest this small stays far
    // below the limit of 100 seen in diagnosticsStopAtTheLimit.
    for (const TDiagnostic &d : checkQuestText(text).kept())
        add(d);
    return findings;
}

} // namespace

void TestQuestcCheck::initTestCase()
{
    // QFINDTESTDATA gives an empty string when the folder cannot be found, so the first check
    // stops the run before any test uses a wrong folder.
    const QString data = QFINDTESTDATA("data");
    QVERIFY(!data.isEmpty());
    QVERIFY(QDir::setCurrent(data));
}

// Each row has a fixture file and the exact finding lines expected between the "read as" line and
// the summary. The exitCode column expects 1 whenever any error is listed and 0 otherwise.
void TestQuestcCheck::brokenQuestIsReportedAtItsPlace_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("diagnostics");
    QTest::addColumn<int>("exitCode");

    // A loader failure gives three lines. First comes the loader's message at the place reading
    // stopped. Then a "read this far" note at column 1 shows that line up to the stop. Then a note
    // explains the likely cause at the place of the cause.
    QTest::addRow("a mismatched closing tag is reported where reading stopped, with the line read")
        << u"malformed-tag.xml"_qs
        << QStringList{u"malformed-tag.xml:5:14: error: Opening and ending tag mismatch."_qs,
                       u"malformed-tag.xml:5:1: note: read this far: \t\t</questoin>"_qs,
                       u"malformed-tag.xml:5:3: note: the closing tag </questoin> does not match <question>, opened on "
                       "line 3: both must have the same name"_qs}
        << 1;
    QTest::addRow("a bare & is explained beside the loader's reason")
        << u"bare-ampersand.xml"_qs
        << QStringList{u"bare-ampersand.xml:4:22: error: Expected '#' or '[a-zA-Z]', but got ' '."_qs,
                       u"bare-ampersand.xml:4:1: note: read this far: Osric Vantle - Том & "_qs,
                       u"bare-ampersand.xml:4:20: note: a \"&\" in XML begins a reference such as \"&amp;\"; to write "
                       "the character \"&\" itself, write \"&amp;\""_qs}
        << 1;
    QTest::addRow("a value without its closing quote names its attribute where it opens")
        << u"unclosed-quote.xml"_qs
        << QStringList{u"unclosed-quote.xml:8:5: error: Unexpected '<'."_qs,
                       u"unclosed-quote.xml:8:1: note: read this far: \t\t\t<"_qs,
                       u"unclosed-quote.xml:7:20: note: the value of attribute \"value\" opened here has no closing "
                       "quote: write \" at its end"_qs}
        << 1;
    // An unclosed element is found only at the end of the text, so it has no explaining note.
    QTest::addRow("an element left open at the end of the text is named")
        << u"unclosed-root.xml"_qs
        << QStringList{u"unclosed-root.xml:19:1: error: The following tags were not closed: quests."_qs}
        << 1;
    QTest::addRow("a root without quest elements has no entries")
        << u"no-entries.xml"_qs
        << QStringList{u"no-entries.xml:1:1: error: the quest has no entries: no \"quest\" element below the root"_qs}
        << 1;
    QTest::addRow("an entry without a question element")
        << u"missing-question.xml"_qs
        << QStringList{u"missing-question.xml:2:2: error: entry 1 has no \"question\" element"_qs}
        << 1;
    // The last entry's answers are never examined, so a missing answers element there is only a
    // warning. The error in entry 1 still makes the exit code 1.
    QTest::addRow("a missing answers element is an error, but only a warning in the last entry")
        << u"missing-answers.xml"_qs
        << QStringList{u"missing-answers.xml:2:2: error: entry 1 has no \"answers\" element"_qs,
                       u"missing-answers.xml:7:2: warning: entry 2 has no \"answers\" element"_qs}
        << 1;
    QTest::addRow("an answer without a value attribute")
        << u"answer-without-value.xml"_qs
        << QStringList{u"answer-without-value.xml:8:4: error: answer 2 of entry 1 has no \"value\" attribute"_qs}
        << 1;
    QTest::addRow("an empty message, written open or as an empty element")
        << u"empty-message.xml"_qs
        << QStringList{u"empty-message.xml:3:3: error: entry 1 has an empty message"_qs,
                       u"empty-message.xml:10:3: error: entry 2 has an empty message"_qs}
        << 1;
    // Columns count UTF-16 code units, so a character beyond the first plane, stored as a
    // surrogate pair, moves the column on by two.
    QTest::addRow("characters outside Windows-1251, a surrogate pair taking two columns")
        << u"not-in-windows-1251.xml"_qs
        << QStringList{u"not-in-windows-1251.xml:4:28: error: character U+00E9 \"é\" has no Windows-1251 form"_qs,
                       u"not-in-windows-1251.xml:8:21: error: character U+1F375 \"🍵\" has no Windows-1251 form"_qs,
                       u"not-in-windows-1251.xml:9:22: error: character U+00E9 \"é\" has no Windows-1251 form"_qs}
        << 1;
    // " ветер " and "ВЕТЕР" both become "ветер" after trimming and lower-casing, as "Ветер" does.
    // Each repeat gets its own warning, and each note points back to the first listing, not to the
    // repeat before it. With only warnings and notes the exit code is 0.
    QTest::addRow("answers equal after trimming and lower-casing warn, pointing at the first")
        << u"duplicate-answer.xml"_qs
        << QStringList{u"duplicate-answer.xml:9:4: warning: answer \" ветер \" of entry 1 is listed twice"_qs,
                       u"duplicate-answer.xml:7:4: note: first listed here as \"Ветер\""_qs,
                       u"duplicate-answer.xml:10:4: warning: answer \"ВЕТЕР\" of entry 1 is listed twice"_qs,
                       u"duplicate-answer.xml:7:4: note: first listed here as \"Ветер\""_qs}
        << 0;
    // A wildcard makes every other answer of its entry pointless. That is reported as a note, so
    // the exit code stays 0.
    QTest::addRow("answers beside a wildcard in any letter case make no difference")
        << u"answers-beside-wildcard.xml"_qs
        << QStringList{u"answers-beside-wildcard.xml:7:4: note: answer \"да\" makes no difference: entry 1 accepts any answer"_qs,
                       u"answers-beside-wildcard.xml:9:4: note: answer \"нет\" makes no difference: entry 1 accepts any answer"_qs}
        << 0;
    QTest::addRow("answers of the last entry other than a single wildcard are never examined")
        << u"last-entry-answers.xml"_qs
        << QStringList{u"last-entry-answers.xml:15:3: note: the answers of the last entry are never examined: the quest ends with its message"_qs}
        << 0;
    QTest::addRow("an empty answers list traps the player, and a misspelt answer does not count")
        << u"trap.xml"_qs
        << QStringList{u"trap.xml:6:3: error: entry 1 accepts no answer, so the player can never leave it"_qs,
                       u"trap.xml:12:3: error: entry 2 accepts no answer, so the player can never leave it"_qs,
                       u"trap.xml:13:4: warning: element \"anwser\" in the answers of entry 2 is not an \"answer\" and is ignored"_qs}
        << 1;
    QTest::addRow("a second question or answers element is never used")
        << u"second-question.xml"_qs
        << QStringList{u"second-question.xml:6:3: warning: entry 1 has a second \"question\" element, which is never shown"_qs,
                       u"second-question.xml:12:3: warning: entry 1 has a second \"answers\" element, which is never examined"_qs}
        << 0;
    // Positions count characters from 1 across the whole answer. In "рыжий кот Tом" the Latin T is
    // the eleventh character: five letters, a space, three letters, another space, then T. Only
    // the mixed word is named in each warning.
    QTest::addRow("Latin letters that look Cyrillic in a Cyrillic word are named with their places")
        << u"latin-lookalikes.xml"_qs
        << QStringList{u"latin-lookalikes.xml:7:4: warning: answer \"кoт\" of entry 1 mixes Latin and Cyrillic letters in the word \"кoт\": Latin letter \"o\" (U+006F) at position 2; no player can type it on one keyboard layout"_qs,
                       u"latin-lookalikes.xml:9:4: warning: answer \"Mышелов\" of entry 1 mixes Latin and Cyrillic letters in the word \"Mышелов\": Latin letter \"M\" (U+004D) at position 1; no player can type it on one keyboard layout"_qs,
                       u"latin-lookalikes.xml:11:4: warning: answer \"рыжий кот Tом\" of entry 1 mixes Latin and Cyrillic letters in the word \"Tом\": Latin letter \"T\" (U+0054) at position 11; no player can type it on one keyboard layout"_qs,
                       u"latin-lookalikes.xml:12:4: warning: answer \"Mурка\" of entry 1 mixes Latin and Cyrillic letters in the word \"Mурка\": Latin letter \"M\" (U+004D) at position 1; no player can type it on one keyboard layout"_qs,
                       u"latin-lookalikes.xml:13:4: warning: answer \"кoшкa\" of entry 1 mixes Latin and Cyrillic letters in the word \"кoшкa\": Latin letters \"o\" (U+006F) at position 2, \"a\" (U+0061) at position 5; no player can type it on one keyboard layout"_qs}
        << 0;
    // The е form replaces every ё in the answer, so "зелёная ёлочка" suggests "зеленая елочка".
    QTest::addRow("an answer with ё and without its е form gets a note naming both")
        << u"yo-without-ye.xml"_qs
        << QStringList{u"yo-without-ye.xml:7:4: note: answer \"ёлка\" of entry 1 is written with \"ё\"; a player who types \"елка\" is not accepted: list \"елка\" as well if it should be"_qs,
                       u"yo-without-ye.xml:11:4: note: answer \"зелёная ёлочка\" of entry 1 is written with \"ё\"; a player who types \"зеленая елочка\" is not accepted: list \"зеленая елочка\" as well if it should be"_qs}
        << 0;
    QTest::addRow("an answer of blanks only matches nothing a player would type")
        << u"empty-answer.xml"_qs
        << QStringList{u"empty-answer.xml:8:4: warning: answer 2 of entry 1 is empty; only an input of blanks matches it"_qs}
        << 0;
    // Positions in the Base64 form refer to the decoded document, so they match those for
    // missing-question.xml itself.
    QTest::addRow("the resource form is checked in its decoded document")
        << u"missing-question.b64"_qs
        << QStringList{u"missing-question.b64:2:2: error: entry 1 has no \"question\" element"_qs}
        << 1;
    // The lone byte is reported as invalid UTF-8 at its place. The file as a whole is not taken to
    // be Windows-1251.
    QTest::addRow("a stray Latin-1 no-break space in UTF-8 is an error at its place, not Windows-1251")
        << u"stray-latin1-space.xml"_qs
        << QStringList{u"stray-latin1-space.xml:4:16: error: byte 0xA0 is not valid UTF-8"_qs}
        << 1;
    QTest::addRow("an overlong UTF-8 form is named with its bytes")
        << u"overlong-slash.xml"_qs
        << QStringList{u"overlong-slash.xml:4:16: error: bytes 0xC0 0xAF are an overlong form of U+002F, which UTF-8 does not allow"_qs}
        << 1;
    QTest::addRow("an encoded surrogate is named with its bytes")
        << u"encoded-surrogate.xml"_qs
        << QStringList{u"encoded-surrogate.xml:4:16: error: bytes 0xED 0xA0 0x80 encode the surrogate U+D800, which UTF-8 does not allow"_qs}
        << 1;
    // The expected text is built with QChar because U+FEFF cannot be seen in the source. Only at
    // the very start of a file is it dropped as a byte-order mark.
    QTest::addRow("a zero-width no-break space inside UTF-8 stays in the text and is named")
        << u"zero-width-no-break-space.xml"_qs
        << QStringList{u"zero-width-no-break-space.xml:4:16: error: character U+FEFF \""_qs + QChar(char16_t(0xFEFF))
                       + u"\" has no Windows-1251 form"_qs}
        << 1;
    // The tool's own NUL error comes one column before the loader's error. The "read this far"
    // note shows the NUL as the escape \x00, so the report line has no raw NUL in it.
    QTest::addRow("a NUL byte is named where it stands")
        << u"nul-byte.xml"_qs
        << QStringList{u"nul-byte.xml:4:16: error: a NUL byte (0x00), which no quest text may hold"_qs,
                       u"nul-byte.xml:4:17: error: Unexpected character U+0000."_qs,
                       u"nul-byte.xml:4:1: note: read this far: Osric Vantle - \\x00"_qs}
        << 1;
    QTest::addRow("a byte that Windows-1251 has no character for is named where it stands")
        << u"undefined-in-windows-1251.xml"_qs
        << QStringList{u"undefined-in-windows-1251.xml:4:16: error: byte 0x98, for which Windows-1251 has no character"_qs}
        << 1;
    // A UTF-16 file gets a single error at 1:1 naming its form, and no loader findings follow.
    QTest::addRow("UTF-16 with a byte-order mark is named and refused")
        << u"utf16le-with-bom.xml"_qs
        << QStringList{u"utf16le-with-bom.xml:1:1: error: the file is UTF-16 little-endian text, with a byte-order mark; "
                       "questc reads a quest in UTF-8 or Windows-1251 or in the Base64 resource form: save it as UTF-8"_qs}
        << 1;
    QTest::addRow("UTF-16 without a byte-order mark is named and refused")
        << u"utf16le.xml"_qs
        << QStringList{u"utf16le.xml:1:1: error: the file is UTF-16 little-endian text, without a byte-order mark; "
                       "questc reads a quest in UTF-8 or Windows-1251 or in the Base64 resource form: save it as UTF-8"_qs}
        << 1;
    QTest::addRow("big-endian UTF-16 is named and refused")
        << u"utf16be-with-bom.xml"_qs
        << QStringList{u"utf16be-with-bom.xml:1:1: error: the file is UTF-16 big-endian text, with a byte-order mark; "
                       "questc reads a quest in UTF-8 or Windows-1251 or in the Base64 resource form: save it as UTF-8"_qs}
        << 1;
    // A .b64 file that decodes to UTF-8 is refused rather than read as Windows-1251, and the
    // message points to the encode command.
    QTest::addRow("Base64 of a UTF-8 document is refused, not read as Windows-1251")
        << u"utf8-in-base64.b64"_qs
        << QStringList{u"utf8-in-base64.b64:1:1: error: the Base64 text decodes to UTF-8, but the resource form holds "
                       "Windows-1251: run 'questc encode' on the UTF-8 source instead"_qs}
        << 1;
    QTest::addRow("Base64 of a UTF-16 document is refused, its form named")
        << u"utf16-in-base64.b64"_qs
        << QStringList{u"utf16-in-base64.b64:1:1: error: the Base64 text decodes to UTF-16 little-endian text, "
                       "with a byte-order mark, but the resource form holds Windows-1251: run 'questc encode' "
                       "on the source instead"_qs}
        << 1;
    QTest::addRow("a binary file is not a quest, and its NUL bytes are named")
        << u"not-a-quest.bin"_qs
        << QStringList{u"not-a-quest.bin:1:2: error: Start tag expected."_qs,
                       u"not-a-quest.bin:1:1: note: read this far: ‰"_qs,
                       u"not-a-quest.bin:3:1: error: a NUL byte (0x00), which no quest text may hold"_qs,
                       u"not-a-quest.bin:3:2: error: a NUL byte (0x00), which no quest text may hold"_qs,
                       u"not-a-quest.bin:3:3: error: a NUL byte (0x00), which no quest text may hold"_qs}
        << 1;
}

void TestQuestcCheck::brokenQuestIsReportedAtItsPlace()
{
    QFETCH(QString, file);
    QFETCH(QStringList, diagnostics);
    QFETCH(int, exitCode);

    // The file name is given as the tool receives it. The current folder set by initTestCase makes
    // the short name resolve.
    const TQuestcRun run = runQuestcInProcess({u"check"_qs, file});
    QStringList lines = run.outLines();
    QVERIFY(lines.size() >= 2);
    // Only the prefix of the "read as" line is checked, because the form named after it differs
    // from file to file.
    QVERIFY2(lines.first().startsWith(file + u": read as "_qs), qPrintable(lines.first()));
    lines.removeFirst();
    const QString summary = lines.takeLast();
    // Comparing whole lists checks the order of findings as well as their text.
    QCOMPARE(lines, diagnostics);

    // Expected counts come from the expected lines. Each line holds exactly one of the three
    // severity markers, indexed error, warning, note.
    qsizetype counts[3] = {0, 0, 0};
    for (const QString &line : diagnostics) {
        counts[0] += line.contains(u": error: ");
        counts[1] += line.contains(u": warning: ");
        counts[2] += line.contains(u": note: ");
    }
    // Only a count of exactly 1 stays singular. For malformed-tag.xml the summary reads "checked 1
    // file: 1 error, 0 warnings, 2 notes", so related notes are counted too.
    const auto plural = [](qsizetype n, const char *word) {
        return QString::number(n) + u' ' + QLatin1StringView(word) + (n == 1 ? u""_qs : u"s"_qs);
    };
    QCOMPARE(summary, u"checked 1 file: %1, %2, %3"_qs.arg(plural(counts[0], "error"),
                                                           plural(counts[1], "warning"),
                                                           plural(counts[2], "note")));
    QCOMPARE(run.exitCode, exitCode);
    // Findings go to standard output, so standard error stays empty even when errors are found.
    QVERIFY(run.err.isEmpty());
}

// Each row is a fault-free quest in one accepted form, with the label the "read as" line must give
// that form.
void TestQuestcCheck::soundQuestHasNothingToReport_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("form");

    QTest::addRow("UTF-8 with CR LF line ends") << u"sound.xml"_qs << u"UTF-8 XML"_qs;
    QTest::addRow("UTF-8 with a byte-order mark") << u"sound-with-bom.xml"_qs << u"UTF-8 XML"_qs;
    QTest::addRow("UTF-8 with an XML declaration") << u"sound-with-declaration.xml"_qs << u"UTF-8 XML"_qs;
    QTest::addRow("Windows-1251") << u"sound-windows-1251.xml"_qs << u"Windows-1251 XML"_qs;
    QTest::addRow("the Base64 resource form")
        << u"sound.b64"_qs << u"the Base64 resource form (positions are in the decoded document)"_qs;
}

void TestQuestcCheck::soundQuestHasNothingToReport()
{
    QFETCH(QString, file);
    QFETCH(QString, form);

    const TQuestcRun run = runQuestcInProcess({u"check"_qs, file});
    // The output is exactly two lines, the form and the summary, with nothing in between.
    QCOMPARE(run.outLines(), (QStringList{file + u": read as "_qs + form,
                                          u"checked 1 file: 0 errors, 0 warnings, 0 notes"_qs}));
    QCOMPARE(run.exitCode, 0);
}

// The form is kept as an int so the data column needs no metatype for TSourceForm.
void TestQuestcCheck::sourceFormIsRecognised_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("text");

    const QString xml = u"<quests><quest><question>Путь</question></quest></quests>"_qs;
    QTest::addRow("UTF-8 Cyrillic") << xml.toUtf8() << int(TSourceForm::Utf8Xml) << xml;
    // The byte-order mark is removed, so the text equals the bare document.
    QTest::addRow("a UTF-8 byte-order mark is dropped")
        << QByteArray("\xEF\xBB\xBF") + xml.toUtf8() << int(TSourceForm::Utf8Xml) << xml;
    QTest::addRow("plain ASCII markup reads as UTF-8")
        << QByteArray("<quests/>") << int(TSourceForm::Utf8Xml) << u"<quests/>"_qs;
    // "Путь" in Windows-1251 is not valid UTF-8.
    QTest::addRow("bytes that are not UTF-8 are Windows-1251")
        << QByteArray("<q>\xCF\xF3\xF2\xFC</q>") << int(TSourceForm::Windows1251Xml) << u"<q>Путь</q>"_qs;
    // The Base64 text is split by CR LF. The decoded bytes are read as Windows-1251 and give the
    // same text as the row before.
    QTest::addRow("Base64 lines decode from Windows-1251")
        << QByteArray("PHE+z/Py/Dwv\r\ncT4=") << int(TSourceForm::Base64Resource) << u"<q>Путь</q>"_qs;
    // Blanks and a trailing line end around and inside the Base64 are skipped and do not change
    // the decoded text.
    QTest::addRow("Base64 with blanks and a final line end")
        << QByteArray(" PHE+z/Py/Dwv cT4= \n") << int(TSourceForm::Base64Resource) << u"<q>Путь</q>"_qs;
    // White space alone would decode to nothing, so it stays UTF-8 text and is kept as it stands.
    QTest::addRow("white space alone is no Base64")
        << QByteArray(" \r\n") << int(TSourceForm::Utf8Xml) << u" \r\n"_qs;
    QTest::addRow("a U+FEFF after the start is a character, not a byte-order mark")
        << QByteArray("<q>\xEF\xBB\xBF</q>") << int(TSourceForm::Utf8Xml)
        << u"<q>"_qs + QChar(char16_t(0xFEFF)) + u"</q>"_qs;
    // A four-byte UTF-8 sequence becomes two QChar values, which is why later columns move on by
    // two.
    QTest::addRow("a character beyond the first plane is a surrogate pair")
        << QByteArray("<q>\xF0\x9F\x8C\xAC</q>") << int(TSourceForm::Utf8Xml) << u"<q>\U0001F32C</q>"_qs;
    // Empty input gives no error from the reader, only an empty text in the UTF-8 form.
    QTest::addRow("an empty file reads as empty UTF-8") << QByteArray() << int(TSourceForm::Utf8Xml) << QString();
}

void TestQuestcCheck::sourceFormIsRecognised()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, form);
    QFETCH(QString, text);

    const TQuestSource source = readQuestSource(bytes);
    QCOMPARE(int(source.form), form);
    QCOMPARE(source.text, text);
}

void TestQuestcCheck::severalFilesShareOneSummary()
{
    // Findings are summed over all files: trap.xml has 2 errors and 1 warning, empty-answer.xml
    // has 1 warning, and sound.xml has none, giving 2 errors and 2 warnings. One error in any file
    // makes the exit code 1.
    const TQuestcRun run = runQuestcInProcess({u"check"_qs, u"sound.xml"_qs, u"trap.xml"_qs, u"empty-answer.xml"_qs});
    const QStringList lines = run.outLines();
    QCOMPARE(lines.count(u"sound.xml: read as UTF-8 XML"_qs), 1);
    QCOMPARE(lines.count(u"trap.xml: read as UTF-8 XML"_qs), 1);
    QCOMPARE(lines.count(u"empty-answer.xml: read as UTF-8 XML"_qs), 1);
    QCOMPARE(lines.last(), u"checked 3 files: 2 errors, 2 warnings, 0 notes"_qs);
    QCOMPARE(run.exitCode, 1);
}

void TestQuestcCheck::unreadableFileIsAnError()
{
    // The missing name lies inside a fresh temporary folder, so no such file can exist there.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString missing = folder.filePath(u"missing.xml"_qs);

    // The unreadable file comes first, to show the check goes on to the next file.
    const TQuestcRun run = runQuestcInProcess({u"check"_qs, missing, u"sound.xml"_qs});
    // The failure goes to standard error with the system's reason, unlike findings, which go to
    // standard output.
    QCOMPARE(run.errLines(), QStringList{u"questc: cannot read %1: No such file or directory"_qs.arg(missing)});
    // The unreadable file still counts as a checked file and as one error in the summary.
    QCOMPARE(run.outLines().last(), u"checked 2 files: 1 error, 0 warnings, 0 notes"_qs);
    QCOMPARE(run.exitCode, 1);
}

void TestQuestcCheck::diagnosticsStopAtTheLimit()
{
    // 150 characters outside Windows-1251 in one message.
    const TQuestcRun run = runQuestcInProcess({u"check"_qs, u"many-errors.xml"_qs});
    const QStringList lines = run.outLines();
    // That is one "read as" line, 100 findings, one line on what was left out, and the summary.
    QCOMPARE(lines.size(), 1 + 100 + 2);
    QCOMPARE(lines.at(1), u"many-errors.xml:4:25: error: character U+6F22 \"漢\" has no Windows-1251 form"_qs);
    QCOMPARE(lines.at(100), u"many-errors.xml:4:124: error: character U+6F22 \"漢\" has no Windows-1251 form"_qs);
    QCOMPARE(lines.at(101), u"many-errors.xml: 50 more errors left out; only the first 100 problems of a file are shown"_qs);
    // The summary still counts all 150 errors, and 150 minus 100 gives the "50 more" line.
    QCOMPARE(lines.at(102), u"checked 1 file: 150 errors, 0 warnings, 0 notes"_qs);
    QCOMPARE(run.exitCode, 1);
}

// lines gives the line number of each added diagnostic, in order of adding, all at column 1.
// textsAtMost is how many times the lazy text callback may run.
void TestQuestcCheck::textIsMadeOnlyForKeptFindings_data()
{
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("textsAtMost");

    QList<int> forward;
    for (int line = 1; line <= 1000; ++line)
        forward << line;
    // The same 1000 line numbers, in reverse order.
    QList<int> backward(forward.crbegin(), forward.crend());
    QList<int> sawtooth;
    for (int i = 0; i < 1000; ++i)
        sawtooth << 1 + (i * 37) % 250;

    QTest::addRow("in document order, only the kept ones are written out") << forward << 10 << 10;
    // Each new entry is earlier than all those kept, so it pushes one out and must have its text
    // made. All 1000 texts may be made.
    QTest::addRow("in reverse order each one is earlier, so each is written") << backward << 10 << 1000;
    QTest::addRow("out of order, with many at the same place") << sawtooth << 10 << 1000;
    // When places are equal, the entries added first stay, so only the first 10 texts are made.
    QTest::addRow("all at one place, only the first ones count") << QList<int>(500, 7) << 10 << 10;
    QTest::addRow("fewer than the limit are all kept") << QList<int>{3, 1, 2} << 10 << 3;
    // A limit of 0 keeps nothing, so no text is ever made, though errors are still counted.
    QTest::addRow("a limit of none keeps and writes nothing") << forward << 0 << 0;
}

// Whether made lazily or not, the same findings are kept and counted.
void TestQuestcCheck::textIsMadeOnlyForKeptFindings()
{
    QFETCH(QList<int>, lines);
    QFETCH(int, limit);
    QFETCH(int, textsAtMost);

    // The eager list gets every text up front. The lazy list gets a callback that counts how often
    // it runs. Both must end up the same.
    TDiagnosticList eager(limit);
    TDiagnosticList lazy(limit);
    int made = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The text is the index of the addition, so the shown output reveals which additions were
        // kept, not only their places.
        const QString text = QString::number(i);
        eager.add(TDiagnostic{TSeverity::Error, lines.at(i), 1, text, {}});
        // The callback captures text by reference, and text lives only for this loop iteration.
        lazy.add(TSeverity::Error, lines.at(i), 1, [&] {
            ++made;
            return text;
        });
    }
    const auto shown = [](const TDiagnosticList &list) {
        QStringList texts;
        for (const TDiagnostic &d : list.kept())
            texts << QStringLiteral("%1:%2 %3").arg(d.line).arg(d.column).arg(d.text);
        return texts;
    };
    QCOMPARE(shown(lazy), shown(eager));
    QCOMPARE(lazy.errors(), eager.errors());
    // errors counts every addition, kept or left out.
    QCOMPARE(lazy.errors(), lines.size());
    QCOMPARE(lazy.leftOut(), eager.leftOut());
    // Runs of the callback are bounded, so texts are built only for findings that may stay kept.
    QVERIFY2(made <= textsAtMost, qPrintable(QStringLiteral("%1 texts made").arg(made)));
}

// name holds the raw bytes of the file name. arguments come before the file on the command line.
// shown is the name as the report must print it.
void TestQuestcCheck::oddFileNamesAreShownUnambiguously_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("shown");

    // The line break is escaped and the name is quoted, so no part of the name can look like a
    // report line of its own.
    QTest::addRow("a line break in a name cannot fake a line of the report")
        << QByteArray("two\nlines.xml") << QStringList{} << u"'two\\nlines.xml'"_qs;
    // The byte is shown as an escape, yet the run still opens the file. The name given to the tool
    // must therefore still lead to the original bytes.
    QTest::addRow("a byte that is not UTF-8 is shown as an escape and the file still opens")
        << QByteArray("quest\xFF.xml") << QStringList{} << u"'quest\\xFF.xml'"_qs;
    // This character is shown as it stands, without quotes, unlike the escaped names above.
    QTest::addRow("a zero-width no-break space in a name is kept, so the file opens")
        << QByteArray("quest\xEF\xBB\xBF.xml") << QStringList{} << u"quest"_qs + QChar(char16_t(0xFEFF)) + u".xml"_qs;
    // After "--" an argument shaped like an option is read as a file. Without "--",
    // badUsageExitsWithTwo expects "--strict" to be an unknown option.
    QTest::addRow("a name like an option is a file after --")
        << QByteArray("--strict") << QStringList{u"--"_qs} << u"--strict"_qs;
}

void TestQuestcCheck::oddFileNamesAreShownUnambiguously()
{
    QFETCH(QByteArray, name);
    QFETCH(QStringList, arguments);
    QFETCH(QString, shown);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The path is built as bytes, so name reaches fopen exactly as it stands, whatever its
    // encoding.
    const QByteArray path = QFile::encodeName(folder.path()) + '/' + name;
    {
        // sound.xml is read from the fixtures folder, which is still current at this point.
        QFile source(u"sound.xml"_qs);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        // The file is created with std::fopen from the raw bytes, so its name is exactly name.
        FILE *file = std::fopen(path.constData(), "wb");
        QVERIFY(file);
        QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file), size_t(bytes.size()));
        std::fclose(file);
    }
    const QString current = QDir::currentPath();
    // The tool runs inside the temporary folder, so the report shows the bare name. The old folder
    // is restored before any comparison, because a failing QCOMPARE returns at once, and later
    // tests rely on the fixtures folder being current.
    QVERIFY(QDir::setCurrent(folder.path()));
    const TQuestcRun run = runQuestcInProcess(QStringList{u"check"_qs} + arguments
                                              << fileNameFromArgument(name.constData()));
    QVERIFY(QDir::setCurrent(current));
    QCOMPARE(run.outLines(), (QStringList{shown + u": read as UTF-8 XML"_qs,
                                          u"checked 1 file: 0 errors, 0 warnings, 0 notes"_qs}));
    QCOMPARE(run.exitCode, 0);
}

// Each row is a command line the tool must refuse, with the first line it must write to standard
// error.
void TestQuestcCheck::badUsageExitsWithTwo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    QTest::addRow("no command") << QStringList{} << u"questc: no command given"_qs;
    QTest::addRow("an unknown command") << QStringList{u"compile"_qs} << u"questc: unknown command 'compile'"_qs;
    // Asking for help on an unknown command is a usage error too, not help.
    QTest::addRow("help for an unknown command")
        << QStringList{u"help"_qs, u"compile"_qs} << u"questc: unknown command 'compile'"_qs;
    QTest::addRow("check without a file") << QStringList{u"check"_qs} << u"questc: check: no quest file given"_qs;
    QTest::addRow("check with an unknown option")
        << QStringList{u"check"_qs, u"--strict"_qs, u"sound.xml"_qs} << u"questc: check: unknown option '--strict'"_qs;
    QTest::addRow("encode without a file") << QStringList{u"encode"_qs} << u"questc: encode: no quest file given"_qs;
    QTest::addRow("encode with two files")
        << QStringList{u"encode"_qs, u"sound.xml"_qs, u"trap.xml"_qs} << u"questc: encode: one quest file at a time"_qs;
    // -o as the last argument has no name after it.
    QTest::addRow("encode with -o and no name")
        << QStringList{u"encode"_qs, u"sound.xml"_qs, u"-o"_qs} << u"questc: encode: -o needs a file name"_qs;
    // Giving -o and --output= both names an output file, which is refused.
    QTest::addRow("encode with two outputs")
        << QStringList{u"encode"_qs, u"sound.xml"_qs, u"-o"_qs, u"a"_qs, u"--output=b"_qs}
        << u"questc: encode: more than one output file"_qs;
    QTest::addRow("play without a file") << QStringList{u"play"_qs} << u"questc: play: no quest file given"_qs;
    QTest::addRow("play with two files")
        << QStringList{u"play"_qs, u"sound.xml"_qs, u"trap.xml"_qs} << u"questc: play: one quest file at a time"_qs;
}

// Bad usage gives the message and a hint on standard error, nothing on standard output, and exit
// code 2.
void TestQuestcCheck::badUsageExitsWithTwo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const TQuestcRun run = runQuestcInProcess(arguments);
    QCOMPARE(run.errLines(), (QStringList{message, u"Try 'questc --help'."_qs}));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.exitCode, 2);
}

void TestQuestcCheck::helpIsGivenForTheToolAndEachCommand_data()
{
    // usage is the first line help must print. The tool's help and each command's help each start
    // differently.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");

    const QString tool = u"Usage: questc COMMAND [OPTIONS] FILE..."_qs;
    QTest::addRow("--help") << QStringList{u"--help"_qs} << tool;
    QTest::addRow("-h") << QStringList{u"-h"_qs} << tool;
    QTest::addRow("help") << QStringList{u"help"_qs} << tool;
    QTest::addRow("check --help") << QStringList{u"check"_qs, u"--help"_qs} << u"Usage: questc check FILE..."_qs;
    QTest::addRow("help check") << QStringList{u"help"_qs, u"check"_qs} << u"Usage: questc check FILE..."_qs;
    // Asking for help after a file name still gives help, and nothing is encoded.
    QTest::addRow("encode --help, before anything is encoded")
        << QStringList{u"encode"_qs, u"sound.xml"_qs, u"--help"_qs} << u"Usage: questc encode FILE [-o OUT]"_qs;
    QTest::addRow("play -h") << QStringList{u"play"_qs, u"-h"_qs} << u"Usage: questc play FILE"_qs;
}

void TestQuestcCheck::helpIsGivenForTheToolAndEachCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);

    const TQuestcRun run = runQuestcInProcess(arguments);
    QCOMPARE(run.outLines().value(0), usage);
    // More than three lines means a full help text, not just the usage line.
    QVERIFY(run.outLines().size() > 3);
    QVERIFY(run.err.isEmpty());
    QCOMPARE(run.exitCode, 0);
}

void TestQuestcCheck::answersNobodyTypesAreNamed_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("findings");

    // The value is shown as the reader sees it. what names each odd character with its code and
    // its position from 1. typed is the form a player would type instead.
    const auto untypable = [](const QString &value, const QString &what, const QString &typed) {
        return u"warning: answer \"%1\" of entry 1 holds what players do not type: %2; a player who types \"%3\" is not accepted"_qs
            .arg(value, what, typed);
    };
    QTest::addRow("a no-break space")
        << QStringList{u"в&#160;лесу"_qs}
        << QStringList{untypable(u"в\u00A0лесу"_qs, u"a no-break space (U+00A0) at position 2"_qs, u"в лесу"_qs)};
    // The reader trims ordinary blanks from the ends but not a no-break space, so it stays as the
    // fourth character and the typed form drops it.
    QTest::addRow("a no-break space at the end, which the reader does not trim")
        << QStringList{u"кот\u00A0"_qs}
        << QStringList{untypable(u"кот\u00A0"_qs, u"a no-break space (U+00A0) at position 4"_qs, u"кот"_qs)};
    QTest::addRow("a soft hyphen")
        << QStringList{u"пере&#173;ход"_qs}
        << QStringList{untypable(u"пере\u00ADход"_qs, u"a soft hyphen (U+00AD) at position 5"_qs, u"переход"_qs)};
    QTest::addRow("a tab inside, written as a reference")
        << QStringList{u"в&#9;лесу"_qs}
        << QStringList{untypable(u"в\tлесу"_qs, u"a tab (U+0009) at position 2"_qs, u"в лесу"_qs)};
    // CR and LF are written as \x0D and \x0A so the warning stays on one report line. The typed
    // form has a single space.
    QTest::addRow("a line break inside is shown as an escape on the report's one line")
        << QStringList{u"в&#13;&#10;лесу"_qs}
        << QStringList{untypable(u"в\\x0D\\x0Aлесу"_qs,
                                 u"a line break (U+000D) at position 2, a line break (U+000A) at position 3"_qs, u"в лесу"_qs)};
    // The line break and four spaces are read as five spaces in a row. They are reported once,
    // from position 2, and the typed form has one space.
    QTest::addRow("a value broken over lines, whose line break XML reads as spaces")
        << QStringList{u"в\n    лесу"_qs}
        << QStringList{untypable(u"в     лесу"_qs, u"spaces in a row at position 2"_qs, u"в лесу"_qs)};
    QTest::addRow("a double space")
        << QStringList{u"рыжий  кот"_qs}
        << QStringList{untypable(u"рыжий  кот"_qs, u"spaces in a row at position 6"_qs, u"рыжий кот"_qs)};
    // In "северо–запад — там" the en dash is the seventh character and the em dash the fourteenth.
    // The typed form uses a hyphen for both.
    QTest::addRow("an en dash and an em dash")
        << QStringList{u"северо–запад — там"_qs}
        << QStringList{untypable(u"северо–запад — там"_qs,
                                 u"an en dash (U+2013) at position 7, an em dash (U+2014) at position 14"_qs,
                                 u"северо-запад - там"_qs)};
    // The guillemets become straight double quotes and the ellipsis becomes three full stops in
    // the typed form.
    QTest::addRow("typographic quotation marks and an ellipsis")
        << QStringList{u"«Ну…»"_qs}
        << QStringList{untypable(u"«Ну…»"_qs,
                                 u"a typographic quotation mark (U+00AB) at position 1, an ellipsis (U+2026) at position 4, "
                                 "a typographic quotation mark (U+00BB) at position 5"_qs,
                                 u"\"Ну...\""_qs)};
    // The suggested letter follows the case of the word: lower-case in "к0т", upper-case in
    // "0СЕНЬ".
    QTest::addRow("the digit 0 for the letter о, in either case")
        << QStringList{u"к0т"_qs, u"0СЕНЬ"_qs}
        << QStringList{untypable(u"к0т"_qs, u"the digit 0 among Cyrillic letters (U+0030) at position 2"_qs, u"кот"_qs),
                       untypable(u"0СЕНЬ"_qs, u"the digit 0 among Cyrillic letters (U+0030) at position 1"_qs, u"ОСЕНЬ"_qs)};
    // Each word with such letters gets its own warning. In "чорнії очі" the letters stand at
    // positions 5 and 6 in the first word and at position 10 in the second.
    QTest::addRow("the Ukrainian і in a Russian word")
        << QStringList{u"мір"_qs, u"чорнії очі"_qs}
        << QStringList{u"warning: answer \"мір\" of entry 1 has letters that are not Russian in the word \"мір\": \"і\" (U+0456) at position 2; the Russian keyboard layout has no key for them"_qs,
                       u"warning: answer \"чорнії очі\" of entry 1 has letters that are not Russian in the word \"чорнії\": \"і\" (U+0456) at position 5, \"ї\" (U+0457) at position 6; the Russian keyboard layout has no key for them"_qs,
                       u"warning: answer \"чорнії очі\" of entry 1 has letters that are not Russian in the word \"очі\": \"і\" (U+0456) at position 10; the Russian keyboard layout has no key for them"_qs};
    // With these values, ends that are trimmed, digits in numbers and a plain hyphen give no
    // finding.
    QTest::addRow("blanks at the ends are trimmed by the reader; numbers and a plain hyphen are typed")
        << QStringList{u"&#9; кот&#10;"_qs, u"100кг"_qs, u"0 кг"_qs, u"северо-запад"_qs, u"Б20"_qs}
        << QStringList{};
    QTest::addRow("a tab written as such, which XML reads as a space")
        << QStringList{u"в\tлесу"_qs} << QStringList{};
    // Comparing "В лесу" with the typed form "в лесу" ignores case, as the duplicate check does,
    // so listing the typed form silences the warning.
    QTest::addRow("nothing when the typed form is listed as well")
        << QStringList{u"в&#160;лесу"_qs, u"В лесу"_qs, u"к0т"_qs, u"кот"_qs}
        << QStringList{};
    // The repeat gets only the duplicate warning and its note, with no second warning about
    // untypable characters.
    QTest::addRow("a duplicate is named once, beside its warning")
        << QStringList{u"в&#160;лесу"_qs, u"В&#160;ЛЕСУ"_qs}
        << QStringList{untypable(u"в\u00A0лесу"_qs, u"a no-break space (U+00A0) at position 2"_qs, u"в лесу"_qs),
                       u"warning: answer \"В\u00A0ЛЕСУ\" of entry 1 is listed twice"_qs,
                       u"note: first listed here as \"в\u00A0лесу\""_qs};
    // Beside a wildcard, the note that an answer makes no difference replaces every other finding
    // about it.
    QTest::addRow("nothing beside a wildcard, which accepts what is typed")
        << QStringList{u"в&#160;лесу"_qs, u"$ANY"_qs}
        << QStringList{u"note: answer \"в\u00A0лесу\" makes no difference: entry 1 accepts any answer"_qs};
}

void TestQuestcCheck::answersNobodyTypesAreNamed()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, findings);
    QCOMPARE(findingsOfAnswers(values), findings);
}

// Each row is one answer word and the part of the warning naming its letters from the other
// script.
void TestQuestcCheck::lookAlikesOfTheOtherScriptAreNamed_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("named");

    // Latin letters are named in a word with a Cyrillic letter that has no Latin twin, and the other way round.
    QTest::addRow("сухарь typed with Latin c, y, x, a, p")
        << u"cyxapь"_qs
        << u"Latin letters \"c\" (U+0063) at position 1, \"y\" (U+0079) at position 2, \"x\" (U+0078) at position 3, "
           "\"a\" (U+0061) at position 4, \"p\" (U+0070) at position 5"_qs;
    QTest::addRow("Такси typed with Latin T, a, c")
        << u"Taкcи"_qs
        << u"Latin letters \"T\" (U+0054) at position 1, \"a\" (U+0061) at position 2, \"c\" (U+0063) at position 4"_qs;
    QTest::addRow("кот with a Latin o") << u"кoт"_qs << u"Latin letter \"o\" (U+006F) at position 2"_qs;
    QTest::addRow("Home typed with Cyrillic Н, о, е")
        << u"Ноmе"_qs
        << u"Cyrillic letters \"Н\" (U+041D) at position 1, \"о\" (U+043E) at position 2, \"е\" (U+0435) at position 4"_qs;
    QTest::addRow("cat with a Cyrillic с") << u"сat"_qs << u"Cyrillic letter \"с\" (U+0441) at position 1"_qs;
    // "сoр" has two Cyrillic letters and one Latin letter, all with twins, so the single Latin "o"
    // is named.
    QTest::addRow("only twins: the fewer are named") << u"сoр"_qs << u"Latin letter \"o\" (U+006F) at position 2"_qs;
    // On a tie between Latin and Cyrillic, the Latin letters are named.
    QTest::addRow("only twins, as many of each: the Latin ones") << u"oс"_qs << u"Latin letter \"o\" (U+006F) at position 1"_qs;
    // In "Жuk" one Cyrillic letter stands against two Latin ones, so the Cyrillic "Ж" is named.
    QTest::addRow("letters without twins in both: the fewer are named")
        << u"Жuk"_qs << u"Cyrillic letter \"Ж\" (U+0416) at position 1"_qs;
}

void TestQuestcCheck::lookAlikesOfTheOtherScriptAreNamed()
{
    QFETCH(QString, word);
    QFETCH(QString, named);
    // The answer and its mixed word are the same single word here, so both places in the message
    // get the same value.
    QCOMPARE(findingsOfAnswers({word}),
             QStringList{u"warning: answer \"%1\" of entry 1 mixes Latin and Cyrillic letters in the word \"%1\": %2; "
                         "no player can type it on one keyboard layout"_qs.arg(word, named)});
}

void TestQuestcCheck::yoNoteIsGivenOncePerAnswerThatMatters_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("findings");

    // %1 is the answer as listed, and %2 is its е form, which players may type instead.
    const QString yo = u"note: answer \"%1\" of entry 1 is written with \"ё\"; a player who types \"%2\" is not accepted: "
                       "list \"%2\" as well if it should be"_qs;
    QTest::addRow("one answer") << QStringList{u"ёлка"_qs} << QStringList{yo.arg(u"ёлка"_qs, u"елка"_qs)};
    // "Елка" counts as the е form even though its case differs.
    QTest::addRow("its е form listed") << QStringList{u"ёлка"_qs, u"Елка"_qs} << QStringList{};
    // Only the first listing gets the ё note. Each repeat gets only the duplicate warning and a
    // note pointing back to the first.
    QTest::addRow("listed twice: one note, at the first")
        << QStringList{u"ёлка"_qs, u"Ёлка"_qs, u" ёлка "_qs}
        << QStringList{yo.arg(u"ёлка"_qs, u"елка"_qs),
                       u"warning: answer \"Ёлка\" of entry 1 is listed twice"_qs, u"note: first listed here as \"ёлка\""_qs,
                       u"warning: answer \" ёлка \" of entry 1 is listed twice"_qs, u"note: first listed here as \"ёлка\""_qs};
    // A lower-case "$any" is still taken as the wildcard.
    QTest::addRow("beside a wildcard, only that it makes no difference")
        << QStringList{u"ёлка"_qs, u"$any"_qs}
        << QStringList{u"note: answer \"ёлка\" makes no difference: entry 1 accepts any answer"_qs};
}

void TestQuestcCheck::yoNoteIsGivenOncePerAnswerThatMatters()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, findings);
    QCOMPARE(findingsOfAnswers(values), findings);
}

// The test runs with a core application only, with no GUI.
QTEST_GUILESS_MAIN(TestQuestcCheck)
#include "tst_questccheck.moc"
