#include "CodePage.h"
#include "QuestError.h"

#include <QTest>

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

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
