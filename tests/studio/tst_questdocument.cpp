// Reading a quest into entries and writing it back: what the game plays
// never changes, an unchanged quest in the studio's layout is written back
// byte for byte, and whatever else a file holds is named before it is lost.
#include "QuestDocument.h"
#include "QuestReader.h"
#include "TextUtil.h"

#include <QFile>
#include <QTest>

namespace {

// A name starting with '/' is opened as it stands, any other under the STUDIO_DATA directory; a
// file that cannot be opened ends the whole run through qFatal instead of failing one row.
QByteArray fixture(const QString &name)
{
    QFile file(name.startsWith(u'/') ? name : QStringLiteral(STUDIO_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", qPrintable(name));
    return file.readAll();
}

// What the game says to a wrong answer and to each entry's first accepted
// one, entry after entry, on the quest the resource bytes hold.
QStringList playThrough(const QByteArray &resource, const QList<TQuestEntry> &entries)
{
    QStringList transcript;
    TQuestReader reader(resource);
    // The first call passes an empty input, so the transcript starts with what the game says
    // before any answer is given.
    transcript << trimText(reader.Process(QString()));
    for (const TQuestEntry &entry : entries) {
        // Once the reader reports qsFinished, later entries add nothing, so both transcripts being
        // compared stop where play stops.
        if (reader.State() == qsFinished)
            break;
        // The reply to an answer no entry lists is recorded first; then the accepted answer moves
        // play on.
        transcript << trimText(reader.Process(QStringLiteral("no such answer")));
        // An entry that takes any answer, or lists none, is given "x"; any other gets its first
        // listed answer.
        transcript << trimText(reader.Process(entry.anyAnswer || entry.answers.isEmpty() ? QStringLiteral("x") : entry.answers.first()));
    }
    return transcript;
}

} // namespace

// Failures show what differs.
char *toString(const TQuestEntry &entry)
{
    // QTest uses this overload in QCOMPARE failure messages; an entry with message "m", answers
    // {a, b} and anyAnswer set prints as "m | a | b | $ANY".
    return QTest::toString(entry.message + u" | "_qs + entry.answers.join(u" | "_qs) + (entry.anyAnswer ? u" | $ANY"_qs : QString()));
}

class TestQuestDocument : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls roundTrip_data first to build the rows, then runs roundTrip once for each row.
    void roundTrip_data();
    void roundTrip();
    void writtenValuesReadBack_data();
    void writtenValuesReadBack();
    void textThatDoesNotLoadIsKeptForMending();
    void findingsNameTheirEntryAndField();
};

void TestQuestDocument::roundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("exact");        // saved unchanged: the same document text
    QTest::addColumn<bool>("sameBytes");    // and the same file bytes
    QTest::addColumn<QStringList>("said");  // words of each sentence on what is not kept
    // How many entries the file must read into.
    QTest::addColumn<int>("entries");

    // Here exact and sameBytes are both true: the file is already in the writer's own layout. The
    // Windows-1251 row keeps exact but loses sameBytes, because only the encoding changes.
    QTest::addRow("the studio's own layout is kept byte for byte") << u"plain.xml"_qs << true << true << QStringList() << 2;
    QTest::addRow("CR LF line ends are kept") << u"crlf.xml"_qs << true << true << QStringList() << 2;
    QTest::addRow("a byte-order mark is kept") << u"bom.xml"_qs << true << true << QStringList() << 2;
    // OSRIC_OWN_QUEST is passed to fixture as it stands, so it is opened directly if it starts
    // with '/'.
    QTest::addRow("the game's own quest, with blank lines between entries, plays the same")
        << OSRIC_OWN_QUEST << false << false << QStringList{u"layout"_qs} << 5;
    QTest::addRow("Windows-1251 is saved as UTF-8 with the same resource")
        << u"windows-1251.xml"_qs << true << false << QStringList{u"Windows-1251"_qs} << 2;
    // The said list is matched in order: the i-th word must occur in the i-th notKept sentence. So
    // here the encoding note comes before the declaration note, and the layout note comes last.
    QTest::addRow("a declared Windows-1251 is declared UTF-8")
        << u"declared-1251.xml"_qs << false << false << QStringList{u"Windows-1251"_qs, u"declaration"_qs, u"layout"_qs} << 2;
    QTest::addRow("comments inside the quest are named")
        << u"comments.xml"_qs << false << false << QStringList{u"Comments"_qs, u"layout"_qs} << 2;
    QTest::addRow("odd whitespace is laid out again")
        << u"odd-whitespace.xml"_qs << false << false << QStringList{u"layout"_qs} << 2;
    QTest::addRow("mixed line ends are named")
        << u"mixed-line-ends.xml"_qs << false << false << QStringList{u"mixes line ends"_qs, u"layout"_qs} << 1;
    QTest::addRow("parts the game never reads are named")
        << u"ignored-parts.xml"_qs << false << false << QStringList{u"never reads"_qs, u"layout"_qs} << 1;
    // Entries and answers are named from 1 in the sentences.
    QTest::addRow("missing parts are named entry by entry")
        << u"missing-parts.xml"_qs << false << false
        << QStringList{u"Entry 1 has no message"_qs, u"Answer 2 of entry 1"_qs, u"layout"_qs} << 2;
}

void TestQuestDocument::roundTrip()
{
    QFETCH(QString, file);
    QFETCH(bool, exact);
    QFETCH(bool, sameBytes);
    QFETCH(QStringList, said);
    QFETCH(int, entries);

    const QByteArray bytes = fixture(file);
    // A file can decode without loading, as textThatDoesNotLoadIsKeptForMending shows, so failure
    // and loaded are checked separately.
    const TQuestFileOpened read = openQuestBytes(bytes);
    QVERIFY2(read.failure.isEmpty(), qPrintable(read.failure));
    const TQuestOpened &opened = read.opened;
    QVERIFY(opened.loaded);
    QCOMPARE(opened.document.entries.size(), entries);
    QCOMPARE(opened.exact, exact);
    // The counts are compared first, so the indexed loop below stays inside notKept.
    QCOMPARE(opened.notKept.size(), said.size());
    for (qsizetype i = 0; i < said.size(); ++i)
        QVERIFY2(opened.notKept.at(i).contains(said.at(i)), qPrintable(opened.notKept.at(i)));

    // questFileBytes writes the document in the writer's own layout; comparing the result with the
    // original bytes gives sameBytes.
    const QByteArray saved = questFileBytes(opened.document);
    QCOMPARE(saved == bytes, sameBytes);
    // Only an exact read builds the same game resource as the text as read; the other rows are
    // compared by play below.
    if (exact)
        QCOMPARE(questResourceBytes(opened.document), encodeQuestResource(opened.text));

    // The saved file reads back as the same entries, exactly, and the game plays it as it played the original.
    const TQuestFileOpened again = openQuestBytes(saved);
    // Even when the original was not exact, the saved file is in the writer's layout, so reading
    // it again must be exact and give equal entries.
    QCOMPARE(again.opened.document, opened.document);
    QVERIFY(again.opened.exact);
    // Files whose name starts with "missing" are not played. For the rest, the game must say the
    // same things on the resource built from the entries as on the original text.
    if (!file.startsWith(u"missing"))
        QCOMPARE(playThrough(questResourceBytes(opened.document), opened.document.entries),
                 playThrough(encodeQuestResource(opened.text), opened.document.entries));
}

void TestQuestDocument::writtenValuesReadBack_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("answers");

    // The answer "&amp;" must come back as those five characters, not decoded to "&".
    QTest::addRow("markup characters") << u"a < b && c > d, \"quoted\" 'too'"_qs << QStringList{u"<b>"_qs, u"&amp;"_qs, u"\"x\""_qs};
    // "]]>" cannot stand inside an XML CDATA section, so whatever form the writer uses must still
    // read back to the same text.
    QTest::addRow("the end of a CDATA section") << u"]]> here"_qs << QStringList{u"]]>"_qs};
    QTest::addRow("several lines") << u"first\nsecond\n\n  indented fourth"_qs << QStringList{u"one"_qs};
    QTest::addRow("blanks inside and around answers") << u"m"_qs << QStringList{u"  two  words "_qs, u"tab\there"_qs, u"line\nbreak"_qs};
    // XML readers turn a bare CR into LF, so a carriage return inside a value survives only if it
    // is written in a form the reader keeps.
    QTest::addRow("a carriage return kept as a character") << u"before\rafter"_qs << QStringList{u"a\rb"_qs};
    QTest::addRow("letters outside Windows-1251") << u"日本 ✓"_qs << QStringList{u"ǅ"_qs};
    // Empty values must read back as empty strings, not as missing parts.
    QTest::addRow("an empty message and an empty answer") << u""_qs << QStringList{u""_qs};
}

void TestQuestDocument::writtenValuesReadBack()
{
    QFETCH(QString, message);
    QFETCH(QStringList, answers);

    // Each row is written with both LF and CRLF line ends, and the layout, including lineEnd, must
    // read back unchanged.
    for (const QString &lineEnd : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
        TQuestDocument document;
        document.layout.lineEnd = lineEnd;
        // The entry under test is followed by one that accepts any answer and lists none; both
        // must read back equal.
        document.entries << TQuestEntry{message, answers, false} << TQuestEntry{QStringLiteral("end"), {}, true};
        // readQuestText reads the written text directly, with no file bytes or encoding step in
        // between.
        const TQuestOpened opened = readQuestText(writeQuest(document).text);
        QVERIFY(opened.loaded);
        QCOMPARE(opened.document.entries, document.entries);
        QCOMPARE(opened.document.layout, document.layout);
        QVERIFY(opened.exact);
    }
}

void TestQuestDocument::textThatDoesNotLoadIsKeptForMending()
{
    const QByteArray bytes = fixture(QStringLiteral("not-well-formed.xml"));
    const TQuestFileOpened read = openQuestBytes(bytes);
    QVERIFY(read.failure.isEmpty());
    QVERIFY(!read.opened.loaded);
    // The decoded text is kept unchanged even though it did not load, so it can be mended and
    // checked.
    QCOMPARE(read.opened.text, QString::fromUtf8(bytes));
    const TDiagnosticList findings = questFindings(read.opened.text);
    QCOMPARE(findings.errors(), 1);
    QCOMPARE(findings.kept().first().line, 5);
}

void TestQuestDocument::findingsNameTheirEntryAndField()
{
    TQuestDocument document;
    // The second answer of entry 1 spells "кoт" with a Latin "o". Entry 2 has an empty message and
    // lists "a" twice. The first message spans two lines, which shifts every later entry's lines
    // in the written text.
    document.entries << TQuestEntry{QStringLiteral("first\nof two lines"), {QStringLiteral("кот"), QStringLiteral("кoт")}, false}
                     << TQuestEntry{QString(), {QStringLiteral("a"), QStringLiteral("a")}, false}
                     << TQuestEntry{QStringLiteral("end"), {}, true};
    const TWrittenQuest written = writeQuest(document);
    const QList<TDiagnostic> findings = questFindings(written.text).kept();
    // Exactly three findings: the mixed letters, the empty message and the repeated answer; the
    // indices below rely on kept() listing them in that order.
    QCOMPARE(findings.size(), 3);
    // placeOfLine maps a line of the written text to an entry index, a field and an answer index,
    // all counted from 0.
    const auto placeOf = [&](int i) { return written.placeOfLine(findings.at(i).line); };
    // The Latin "o" in the second answer of entry 1.
    QCOMPARE(placeOf(0).entry, 0);
    QCOMPARE(placeOf(0).field, TQuestField::Answer);
    QCOMPARE(placeOf(0).answer, 1);
    // The empty message of entry 2, and its answer listed twice.
    QCOMPARE(placeOf(1).entry, 1);
    QCOMPARE(placeOf(1).field, TQuestField::Message);
    QCOMPARE(placeOf(2).entry, 1);
    QCOMPARE(placeOf(2).field, TQuestField::Answer);
    // The second "a", the repeat, is the one named.
    QCOMPARE(placeOf(2).answer, 1);
}

QTEST_GUILESS_MAIN(TestQuestDocument)
#include "tst_questdocument.moc"
