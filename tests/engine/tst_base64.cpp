/*
 * Checks the lenient decodeBase64 and the line-wrapping encodeBase64Lines. A table of texts pins
 * each decoding rule, including padding and stray characters that Qt's strict decoder refuses.
 * Random bytes, wrapped by encodeBase64Lines, are then decoded both ways and must agree, including
 * with white space scattered through them. The encoder's layout is checked by counting lines and
 * their lengths, and a round trip covers every byte value.
 */
#include "Base64.h"

#include <QRandomGenerator>
#include <QTest>

class TestBase64 : public QObject
{
    Q_OBJECT

private slots:
    void decodesByTheLenientRules_data();
    void decodesByTheLenientRules();
    void agreesWithStrictDecoderOnWellFormedText();
    void ignoresWhiteSpaceInsertedAnywhere();
    void linesAreSeventySixCharactersJoinedByCrLf_data();
    void linesAreSeventySixCharactersJoinedByCrLf();
    void encodedLinesDecodeBackExactly();
};

void TestBase64::decodesByTheLenientRules_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::addRow("an empty text gives no bytes") << QByteArray() << QByteArray();
    // Every byte here lies outside the alphabet and is skipped, so nothing is left to decode.
    QTest::addRow("a text without alphabet characters gives no bytes") << QByteArray(" \r\n\t.-*\xC0\xFF") << QByteArray();
    QTest::addRow("a full group gives three bytes") << QByteArray("TWFu") << QByteArray("Man");
    QTest::addRow("a group ending in one pad gives two bytes") << QByteArray("TWE=") << QByteArray("Ma");
    QTest::addRow("a group ending in two pads gives one byte") << QByteArray("TQ==") << QByteArray("M");
    // A pad closes only its own group; decoding goes on with the next group.
    QTest::addRow("two padded texts one after the other give both") << QByteArray("TQ==TWE=") << QByteArray("MMa");
    QTest::addRow("a padded text before a full one gives both") << QByteArray("TWE=TWFu") << QByteArray("MaMan");
    QTest::addRow("line ends blanks and tabs are dropped") << QByteArray("TW\r\nF u\tTW\nE=") << QByteArray("ManMa");
    QTest::addRow("other punctuation and bytes above 127 are dropped")
        << QByteArray("T.W-F*u\xC0!T\xFFQ==") << QByteArray("ManM");
    // The CR LF is skipped before the group is counted, so "TQ==" still forms one group.
    QTest::addRow("a dropped byte between the pads does not end the group") << QByteArray("TQ=\r\n=") << QByteArray("M");
    // '/' has the value 63, so four of them make 24 set bits, which is three 0xFF bytes.
    QTest::addRow("the highest values wrap into bytes") << QByteArray("////") << QByteArray("\xFF\xFF\xFF");
    // The explicit length keeps the three zero bytes; the constructor without a length would stop
    // at the first NUL and give an empty array.
    QTest::addRow("the lowest values give zero bytes") << QByteArray("AAAA") << QByteArray("\0\0\0", 3);
    // The cases a strict decoder would refuse.
    QTest::addRow("a pad in the first place yields nothing for its group")
        << QByteArray("TWFu=AAATWFu") << QByteArray("ManMan");
    // "T=Fu" yields nothing, and only the following "TWFu" gives "Man".
    QTest::addRow("a pad in the second place yields nothing for its group")
        << QByteArray("T=FuTWFu") << QByteArray("Man");
    QTest::addRow("a group of four pads yields nothing") << QByteArray("====TQ==") << QByteArray("M");
    // The two characters before the pad, "TQ", carry enough bits for one byte, "M"; the 'u' after
    // the pad adds nothing.
    QTest::addRow("a pad in the third place followed by a non-pad yields one byte")
        << QByteArray("TQ=uTWFu") << QByteArray("MMan");
    // An unpadded tail decodes as if it had been padded: two characters give 12 bits, one byte.
    QTest::addRow("a last group of two characters yields one byte") << QByteArray("TWFuTQ") << QByteArray("ManM");
    QTest::addRow("a last group of three characters yields two bytes") << QByteArray("TWFuTWE") << QByteArray("ManMa");
    QTest::addRow("a last group of three ending in a pad yields one byte") << QByteArray("TWFuTQ=") << QByteArray("ManM");
    // A single character carries only 6 bits, fewer than a byte.
    QTest::addRow("a lone last character yields nothing") << QByteArray("TWFuT") << QByteArray("Man");
}

void TestBase64::decodesByTheLenientRules()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(decodeBase64(text), bytes);
}

// For every remainder of the length and across line boundaries, the lenient
// decoder reads a well-formed text exactly as a strict one does.
void TestBase64::agreesWithStrictDecoderOnWellFormedText()
{
    // A fixed seed makes every run test the same bytes.
    QRandomGenerator random(2049);
    // Sizes from 0 to 240 cover every remainder modulo 3 and, at 57 bytes per 76-character line,
    // up to five lines.
    for (qsizetype size = 0; size <= 240; ++size) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = static_cast<char>(random.bounded(256));
        const QByteArray text = encodeBase64Lines(bytes);
        // With AbortOnBase64DecodingErrors the strict decoder refuses characters outside the
        // alphabet, so the line breaks are removed first.
        const auto strict = QByteArray::fromBase64Encoding(QByteArray(text).replace("\r\n", ""),
                                                           QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY2(strict, qPrintable(QStringLiteral("size %1").arg(size)));
        QCOMPARE(decodeBase64(text), *strict);
        QCOMPARE(decodeBase64(text), bytes);
    }
}

void TestBase64::ignoresWhiteSpaceInsertedAnywhere()
{
    QRandomGenerator random(76);
    QByteArray bytes(500, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    const QByteArray text = encodeBase64Lines(bytes);
    // Each noise string is at most two characters, so three chars leave room for its NUL.
    static const char noise[][3] = { " ", "\t", "\r\n", "\n", "\r" };
    for (int round = 0; round < 20; ++round) {
        QByteArray noisy = text;
        for (int i = 0; i < 40; ++i)
            noisy.insert(random.bounded(noisy.size() + 1), noise[random.bounded(5)]);
        QCOMPARE(decodeBase64(noisy), bytes);
    }
    QCOMPARE(decodeBase64(QByteArray(text).replace("\r\n", "")), bytes);
}

void TestBase64::linesAreSeventySixCharactersJoinedByCrLf_data()
{
    QTest::addColumn<int>("byteCount");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<int>("lastLineLength");

    QTest::addRow("no bytes give an empty text") << 0 << 0 << 0;
    QTest::addRow("one byte gives one padded group") << 1 << 1 << 4;
    // 57 bytes are 19 groups of three, which encode to exactly 76 characters.
    QTest::addRow("57 bytes fill exactly one line") << 57 << 1 << 76;
    QTest::addRow("58 bytes spill a padded group onto a second line") << 58 << 2 << 4;
    // 35 full lines take 1995 bytes; the remaining 54 bytes make 18 groups, that is 72 characters.
    QTest::addRow("a document of 2049 bytes gives 36 lines, the last of 72") << 2049 << 36 << 72;
}

void TestBase64::linesAreSeventySixCharactersJoinedByCrLf()
{
    QFETCH(int, byteCount);
    QFETCH(int, lineCount);
    QFETCH(int, lastLineLength);

    const QByteArray bytes(byteCount, 'q');
    const QByteArray text = encodeBase64Lines(bytes);
    // The last line has no line end of its own.
    QVERIFY(!text.endsWith('\n'));
    QVERIFY(!text.endsWith('\r'));
    // Splitting an empty text would give one empty line, not none.
    const QList<QByteArray> lines = text.isEmpty() ? QList<QByteArray>() : text.split('\n');
    QCOMPARE(lines.size(), lineCount);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        // 76 characters plus the '\r' that splitting on '\n' leaves behind.
        QCOMPARE(lines[i].size(), 77);
        QVERIFY(lines[i].endsWith('\r'));
    }
    if (!lines.isEmpty())
        QCOMPARE(lines.last().size(), lastLineLength);
    // Without the line breaks, the text is the same as Qt's unwrapped encoding.
    QCOMPARE(QByteArray(text).replace("\r\n", ""), bytes.toBase64());
}

void TestBase64::encodedLinesDecodeBackExactly()
{
    // 768 bytes, in which every byte value appears three times.
    QByteArray all(256 * 3, Qt::Uninitialized);
    for (int i = 0; i < all.size(); ++i)
        all[i] = static_cast<char>(i % 256);
    QCOMPARE(decodeBase64(encodeBase64Lines(all)), all);
    QCOMPARE(decodeBase64(encodeBase64Lines(all, 10)), all);
}

QTEST_APPLESS_MAIN(TestBase64)
#include "tst_base64.moc"
