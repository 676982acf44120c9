#include "CodePage.h"
#include "HiddenCodePageModules.h"
#include "QuestError.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#ifndef Q_OS_WIN
#include <cerrno>
#include <iconv.h>
#include <unistd.h>
#endif

namespace {

// What the Linux build gives for one code page, written once on Linux (see the
// fixture's head): what each byte becomes, and the bytes of each character of
// the blocks where code pages find their letters and signs.
struct TLinuxTable
{
    QString decoded;                         // byte n gives decoded[n]
    QList<std::pair<QString, QByteArray>> encoded;
};

TLinuxTable readLinuxTable(const QString &path)
{
    TLinuxTable table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("cannot read %s", qPrintable(path));
    bool ok = true;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        if (fields.value(0).startsWith('#'))
            continue;
        if (fields.value(0).startsWith("U+")) {
            const char32_t code = fields.at(0).mid(2).toUInt(&ok, 16);
            QByteArray bytes;
            for (qsizetype i = 1; ok && i < fields.size(); ++i)
                bytes.append(static_cast<char>(fields.at(i).toUInt(&ok, 16)));
            table.encoded.append({QString::fromUcs4(&code, 1), bytes});
        } else if (fields.size() == 2 && fields.at(0).toUInt(&ok, 16) == uint(table.decoded.size()) && ok) {
            table.decoded.append(QChar(char16_t(fields.at(1).toUInt(&ok, 16))));
        } else {
            ok = false;
        }
        if (!ok)
            qFatal("%s: a line that is not a byte or a character", qPrintable(path));
    }
    if (table.decoded.size() != 256)
        qFatal("%s: %lld bytes, not 256", qPrintable(path), qlonglong(table.decoded.size()));
    return table;
}

#ifndef Q_OS_WIN
// iconv on its own, run over the whole input in one go, with the replacements
// TCodePage promises: U+FFFD for a byte it refuses, "?" for a character (a
// surrogate pair counting as one) it cannot encode. What the tables must match.
QByteArray iconvWhole(const char *to, const char *from, QByteArrayView input, bool decoding, bool *lossless = nullptr)
{
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        qFatal("iconv lacks %s or %s", to, from);
    QByteArray out;
    char *in = const_cast<char *>(input.data());
    size_t inLeft = static_cast<size_t>(input.size());
    char buffer[4096];
    bool flushing = false;
    if (lossless)
        *lossless = true;
    for (;;) {
        char *outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = flushing ? iconv(converter, nullptr, nullptr, &outPtr, &outLeft)
                                   : iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (rc != static_cast<size_t>(-1)) {
            if (flushing)
                break;
            flushing = true;
            continue;
        }
        if (errno == E2BIG)
            continue;
        if (lossless)
            *lossless = false;
        if (decoding) {
            out.append("\xFD\xFF", 2);  // U+FFFD, little-endian
            in += 1;
            inLeft -= 1;
        } else {
            const char16_t first = inLeft >= 2 ? char16_t(uchar(in[0]) | uchar(in[1]) << 8) : 0;
            const char16_t second = inLeft >= 4 ? char16_t(uchar(in[2]) | uchar(in[3]) << 8) : 0;
            const size_t skip = QChar::isHighSurrogate(first) && QChar::isLowSurrogate(second) ? 4 : std::min<size_t>(2, inLeft);
            out.append('?');
            in += skip;
            inLeft -= skip;
        }
    }
    iconv_close(converter);
    return out;
}

QString iconvDecode(const char *codePage, QByteArrayView bytes)
{
    const QByteArray utf16 = iconvWhole("UTF-16LE", codePage, bytes, true);
    return QString(reinterpret_cast<const QChar *>(utf16.constData()), utf16.size() / 2);
}

QByteArray iconvEncode(const char *codePage, QStringView text, bool *lossless = nullptr)
{
    return iconvWhole(codePage, "UTF-16LE", QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * 2),
                      false, lossless);
}

#endif

// text with each character that findUnencodable names replaced by "?".
QString markMisses(const TCodePage &codePage, const QString &text)
{
    QString marked;
    qsizetype passed = 0;
    codePage.findUnencodable(text, [&](qsizetype at, qsizetype length) {
        if (at < passed || length < 1 || at + length > text.size()) {
            marked += QStringLiteral("<bad place %1+%2>").arg(at).arg(length);
            return;
        }
        marked += QStringView(text).sliced(passed, at - passed);
        marked += u'?';
        passed = at + length;
    });
    marked += QStringView(text).sliced(passed);
    return marked;
}

} // namespace

class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void unknownNameIsInvalidCodePage_data();
    void unknownNameIsInvalidCodePage();
    void cyrillicRoundTripsThroughWindows1251();
    void decodesBytesByTheGivenCodePage_data();
    void decodesBytesByTheGivenCodePage();
    void missingCharacterBecomesQuestionMark_data();
    void missingCharacterBecomesQuestionMark();
    void longTextsConvertWhole();
    void conversionsGiveWhatTheLinuxBuildGives_data();
    void conversionsGiveWhatTheLinuxBuildGives();
    void conversionsGiveWhatIconvGives_data();
    void conversionsGiveWhatIconvGives();
    void windows1251NeedsNoIconvModule();
};

void TestCodePage::unknownNameIsInvalidCodePage_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addRow("a made-up name") << QByteArray("WINDOWS-9999");
    QTest::addRow("an empty name, which iconv would take for the locale's") << QByteArray("");
}

void TestCodePage::unknownNameIsInvalidCodePage()
{
    QFETCH(QByteArray, name);
    try {
        TCodePage codePage(name.constData());
        QFAIL("no error raised");
    } catch (const EEncodingError &error) {
        QCOMPARE(error.message(), QStringLiteral("Invalid code page"));
        QCOMPARE(QByteArray(error.what()), QByteArray("Invalid code page"));
    }
}

void TestCodePage::cyrillicRoundTripsThroughWindows1251()
{
    QByteArray bytes;
    QString letters;
    for (int byte = 0xC0; byte <= 0xFF; ++byte) {
        bytes.append(static_cast<char>(byte));
        letters.append(QChar(0x0410 + (byte - 0xC0)));  // А..я in code-point order
    }
    bytes.append("\xA8\xB8");
    letters.append(QStringLiteral("Ёё"));

    const TCodePage codePage(kResourceCodePage);
    QCOMPARE(codePage.toUnicode(bytes), letters);
    QCOMPARE(codePage.fromUnicode(letters), bytes);
    QVERIFY(codePage.canEncode(letters));
}

void TestCodePage::decodesBytesByTheGivenCodePage_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::addRow("ASCII is one character per byte")
        << QByteArray("WINDOWS-1251") << QByteArray("<a x=\"1\">\r\n\t?</a>") << QStringLiteral("<a x=\"1\">\r\n\t?</a>");
    QTest::addRow("no bytes give an empty text") << QByteArray("WINDOWS-1251") << QByteArray() << QString();
    QTest::addRow("Windows-1251 reads C0 as the Cyrillic capital A")
        << QByteArray("WINDOWS-1251") << QByteArray("\xC0\xE0") << QStringLiteral("Аа");
    QTest::addRow("Windows-1252 reads C0 as the capital A with grave accent")
        << QByteArray("WINDOWS-1252") << QByteArray("\xC0\xE0") << QStringLiteral("Àà");
    // 98 has no character in Windows-1251; iconv refuses it and we put U+FFFD there.
    QTest::addRow("a byte the code page does not map becomes U+FFFD")
        << QByteArray("WINDOWS-1251") << QByteArray("a\x98z") << QStringLiteral("a\uFFFDz");
    QTest::addRow("an unmapped byte at the very end becomes U+FFFD")
        << QByteArray("WINDOWS-1252") << QByteArray("ok\x81") << QStringLiteral("ok\uFFFD");
}

void TestCodePage::decodesBytesByTheGivenCodePage()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TCodePage(codePage.constData()).toUnicode(bytes), text);
}

void TestCodePage::missingCharacterBecomesQuestionMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("encodable");

    QTest::addRow("Cyrillic and ASCII are all there") << QStringLiteral("Да, 42!") << QByteArray("\xC4\xE0, 42!") << true;
    QTest::addRow("a CJK character becomes one question mark")
        << QStringLiteral("a\u65E5b") << QByteArray("a?b") << false;
    QTest::addRow("a surrogate pair becomes one question mark")
        << QStringLiteral("a\U0001F600b") << QByteArray("a?b") << false;
    QTest::addRow("a lone high surrogate becomes one question mark")
        << (QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b")) << QByteArray("a?b") << false;
    QTest::addRow("a lone high surrogate at the end becomes one question mark")
        << (QStringLiteral("ab") + QChar(0xD83D)) << QByteArray("ab?") << false;
    QTest::addRow("a lone low surrogate becomes one question mark")
        << (QStringLiteral("a") + QChar(0xDE00) + QStringLiteral("b")) << QByteArray("a?b") << false;
    QTest::addRow("the Latin letter with grave accent is not in Windows-1251")
        << QStringLiteral("\u00C0") << QByteArray("?") << false;
    QTest::addRow("a zero-width no-break space inside a text becomes a question mark")
        << (QStringLiteral("a") + QChar(0xFEFF) + QStringLiteral("b")) << QByteArray("a?b") << false;
    QTest::addRow("a zero-width no-break space at the start becomes a question mark too")
        << (QString(QChar(0xFEFF)) + QStringLiteral("b")) << QByteArray("?b") << false;
    QTest::addRow("the same missing character each time it comes")
        << QStringLiteral("\u65E5\u65E5a\u65E5") << QByteArray("??a?") << false;
    QTest::addRow("an empty text encodes to nothing") << QString() << QByteArray() << true;
}

void TestCodePage::missingCharacterBecomesQuestionMark()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, encodable);

    const TCodePage codePage(kResourceCodePage);
    QCOMPARE(codePage.fromUnicode(text), bytes);
    QCOMPARE(codePage.canEncode(text), encodable);
    // The characters named missing are the ones that become "?", no others.
    const QString marked = markMisses(codePage, text);
    QVERIFY(codePage.canEncode(marked));
    QCOMPARE(codePage.fromUnicode(marked), bytes);
}

// Far beyond any buffer a converter starts with, in both directions.
void TestCodePage::longTextsConvertWhole()
{
    QString text;
    for (int i = 0; i < 50000; ++i)
        text += QStringLiteral("Жёлтый\u65E5\r\n");
    const TCodePage codePage(kResourceCodePage);
    const QByteArray bytes = codePage.fromUnicode(text);
    QCOMPARE(bytes.size(), 50000 * 9);
    QCOMPARE(codePage.toUnicode(bytes), QString(text).replace(QChar(0x65E5), QLatin1Char('?')));

    // A multi-byte code page needs more bytes than characters.
    const TCodePage utf8("UTF-8");
    QCOMPARE(utf8.fromUnicode(text), text.toUtf8());
    QCOMPARE(utf8.toUnicode(text.toUtf8()), text);
}

void TestCodePage::conversionsGiveWhatTheLinuxBuildGives_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("fixture");

    const QString cp1251 = QFINDTESTDATA("data/codepage-windows-1251.txt");
    const QString cp1252 = QFINDTESTDATA("data/codepage-windows-1252.txt");
    // 98 has no character: glibc refuses it, Windows' own table has a control there.
    QTest::addRow("Windows-1251") << QByteArray("WINDOWS-1251") << cp1251;
    QTest::addRow("Windows-1251 by its other name, in small letters") << QByteArray("cp1251") << cp1251;
    // Five bytes without a character, and Latin letters with accents that
    // Windows would otherwise fit to plain ones in Windows-1251.
    QTest::addRow("Windows-1252") << QByteArray("WINDOWS-1252") << cp1252;
}

// Each byte alone, all 256 in one text and a jumble of them, and each
// character of the table alone and all together.
void TestCodePage::conversionsGiveWhatTheLinuxBuildGives()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, fixture);
    const TLinuxTable table = readLinuxTable(fixture);
    const TCodePage tested(codePage.constData());

    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte) {
        const char one = static_cast<char>(byte);
        QCOMPARE(tested.toUnicode(QByteArrayView(&one, 1)), QString(table.decoded.at(byte)));
        bytes.append(one);
    }
    QCOMPARE(tested.toUnicode(bytes), table.decoded);
    QRandomGenerator random(1251);
    QString expected;
    for (int i = 0; i < 8192; ++i) {
        const int byte = random.bounded(256);
        bytes.append(static_cast<char>(byte));
        expected.append(table.decoded.at(byte));
    }
    QCOMPARE(tested.toUnicode(bytes.sliced(256)), expected);

    QString all;
    QByteArray allBytes;
    for (const auto &[character, encoded] : table.encoded) {
        QCOMPARE(tested.fromUnicode(character), encoded);
        const bool lacked = encoded == "?" && character != u"?";
        QCOMPARE(tested.canEncode(character), !lacked);
        all += character;
        allBytes += encoded;
    }
    QCOMPARE(tested.fromUnicode(all), allBytes);
    QCOMPARE(markMisses(tested, all).count(u'?'), allBytes.count('?'));
}

#ifndef Q_OS_WIN
void TestCodePage::conversionsGiveWhatIconvGives_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<bool>("tableDriven");

    QTest::addRow("Windows-1251, with one byte it does not map") << QByteArray("WINDOWS-1251") << true;
    QTest::addRow("Windows-1251 by its other name, in small letters") << QByteArray("cp1251") << true;
    QTest::addRow("Windows-1252, with five bytes it does not map") << QByteArray("WINDOWS-1252") << true;
    QTest::addRow("KOI8-R") << QByteArray("KOI8-R") << true;
    QTest::addRow("DOS code page 866") << QByteArray("CP866") << true;
    QTest::addRow("ISO 8859-5") << QByteArray("ISO-8859-5") << true;
    QTest::addRow("ISO 8859-1, where every byte is its own character") << QByteArray("ISO-8859-1") << true;
    QTest::addRow("EBCDIC, where ASCII letters have other bytes") << QByteArray("IBM037") << true;
    // A Hebrew letter waits for the vowel point that may follow it.
    QTest::addRow("Windows-1255, which joins letters and points, is left to iconv") << QByteArray("CP1255") << false;
    QTest::addRow("Windows-1258, which joins letters and accents, is left to iconv") << QByteArray("CP1258") << false;
    QTest::addRow("UTF-8, a multi-byte code page, is left to iconv") << QByteArray("UTF-8") << false;
    QTest::addRow("Shift JIS, with lead bytes, is left to iconv") << QByteArray("SHIFT_JIS") << false;
    QTest::addRow("ISO-2022-JP, with escape sequences, is left to iconv") << QByteArray("ISO-2022-JP") << false;
}

// Whichever way a code page is converted, the result is iconv's own.
void TestCodePage::conversionsGiveWhatIconvGives()
{
    QFETCH(QByteArray, codePage);
    QFETCH(bool, tableDriven);
    const char *name = codePage.constData();
    const TCodePage tested(name);
    QCOMPARE(tested.isTableDriven(), tableDriven);

    // Every byte, in order and then in a seeded jumble, so that any byte
    // whose meaning depends on its neighbours shows.
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.append(static_cast<char>(byte));
    QRandomGenerator random(1251);
    for (int i = 0; i < 8192; ++i)
        bytes.append(static_cast<char>(random.bounded(256)));
    QCOMPARE(tested.toUnicode(bytes), iconvDecode(name, bytes));

    // Every character that some byte stands for, alone and all together.
    const QString characters = tested.toUnicode(bytes.first(256)).remove(QChar(QChar::ReplacementCharacter));
    for (const QChar ch : characters) {
        bool lossless = false;
        const QByteArray expected = iconvEncode(name, QStringView(&ch, 1), &lossless);
        QCOMPARE(tested.fromUnicode(QStringView(&ch, 1)), expected);
        QCOMPARE(tested.canEncode(QStringView(&ch, 1)), lossless);
    }
    bool lossless = false;
    QCOMPARE(tested.fromUnicode(characters), iconvEncode(name, characters, &lossless));
    QCOMPARE(tested.canEncode(characters), lossless);

    // ASCII alone, both ways: most code pages give it as Latin-1 does, and
    // the ones that do not must not be read as if they did.
    QString ascii;
    for (char16_t code = 0; code < 0x80; ++code)
        ascii.append(QChar(code));
    QCOMPARE(tested.fromUnicode(ascii), iconvEncode(name, ascii, &lossless));
    QCOMPARE(tested.toUnicode(ascii.toLatin1()), iconvDecode(name, ascii.toLatin1()));

    // Much of the Basic Multilingual Plane and a surrogate pair: mostly what
    // no table holds, which must still come out as iconv has it. Whole blocks
    // where code pages find their letters and signs (Latin, Greek, Cyrillic,
    // punctuation, currency, letterlike signs), a sample of the rest.
    QString plane;
    for (char32_t code = 1; code < 0x10000; ++code) {
        const bool block = code < 0x500 || (code >= 0x2000 && code < 0x2200);
        if (!QChar::isSurrogate(code) && (block || code % 31 == 0))
            plane.append(QChar(code));
    }
    plane.append(QStringLiteral("\U0001F600"));
    plane += characters;
    const QByteArray planeBytes = iconvEncode(name, plane, &lossless);
    QCOMPARE(tested.fromUnicode(plane), planeBytes);
    QCOMPARE(tested.canEncode(plane), lossless);
    const QString marked = markMisses(tested, plane);
    QVERIFY(tested.canEncode(marked));
    QCOMPARE(marked == plane, lossless);
    // A stateful code page may shift before a "?" it writes itself; EBCDIC's
    // "?" is not the byte written for a miss.
    if (tableDriven && tested.fromUnicode(u"?") == "?")
        QCOMPARE(tested.fromUnicode(marked), planeBytes);
}
#else
void TestCodePage::conversionsGiveWhatIconvGives_data() {}

void TestCodePage::conversionsGiveWhatIconvGives()
{
    QSKIP("iconv is the Linux build's converter; the Linux build's tables stand for it here");
}
#endif

// The Windows-1251 rows of the Linux build's table again, with iconv's
// modules hidden under an empty tmpfs in a mount namespace of its own (root
// only, as in CI), as on a system that ships them in an optional package.
void TestCodePage::windows1251NeedsNoIconvModule()
{
#ifndef Q_OS_UNIX
    QSKIP("code pages come from the system here, not from modules a test can hide");
#else
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const THiddenModulesRun hidden = runWithoutCodePageModules(
        self, {QStringLiteral("conversionsGiveWhatTheLinuxBuildGives:Windows-1251"),
               QStringLiteral("conversionsGiveWhatTheLinuxBuildGives:Windows-1251 by its other name, in small letters"),
               QStringLiteral("cyrillicRoundTripsThroughWindows1251")});
    if (!hidden.skip.isEmpty())
        QSKIP(qPrintable(hidden.skip));
    QVERIFY2(hidden.run.exitCode == 0, qPrintable(hidden.run.out + hidden.run.err));
    // The code pages iconv converts are gone there: the modules were hidden.
    const THiddenModulesRun iconvRun =
        runWithoutCodePageModules(self, {QStringLiteral("conversionsGiveWhatTheLinuxBuildGives:Windows-1252")});
    QVERIFY2(iconvRun.run.exitCode != 0, "Windows-1252 converted without iconv's modules: were they hidden?");
#endif
}

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
