/*
 * Tests sealed quests. sealQuest turns the entries taken from a quest resource by questEntriesOf
 * into a byte block, which TQuestReader or TSealedReader plays. The cases check that a sealed game
 * replies exactly like the unsealed one, and that the sealed bytes hold neither answers nor
 * messages past the first in any common encoding. They also check that each message opens only
 * with the answer before it, that any altered or cut byte is refused, that an entry may hold at
 * most eight answer forms, and that the seal's limits are kept. questXml builds documents in the
 * fixtures' layout, so each case sets its own entries.
 */
#include "CodePage.h"
#include "PackedQuest.h"
#include "QuestReader.h"
#include "SealedQuest.h"

#include <QTest>

namespace {

// The reply for an answer that matches nothing at the current entry.
const QString kWrongAnswer = QStringLiteral("> Неверный ответ!!!");
// The smallest limits libsodium takes: the tests play many quests.
const TSealLimits kFast{1, 8192};

// A quest document of entries, each a message and its answers.
QString questXml(const QList<std::pair<QString, QStringList>> &entries)
{
    QString xml = QStringLiteral("<quests>\n");
    for (const auto &[message, answers] : entries) {
        // Each message sits on its own line, with two tabs before </question>, the layout the
        // first reply keeps.
        xml += QStringLiteral("\t<quest>\n\t\t<question>\n") + message + QStringLiteral("\n\t\t</question>\n\t\t<answers>\n");
        for (const QString &answer : answers)
            xml += QStringLiteral("\t\t\t<answer value = \"%1\"/>\n").arg(answer);
        xml += QStringLiteral("\t\t</answers>\n\t</quest>\n");
    }
    return xml + QStringLiteral("</quests>");
}

QByteArray sealedFrom(const QString &xml, const TSealLimits &limits = kFast)
{
    // The XML is encoded as a resource, split into entries, then sealed, by default with the fast
    // limits.
    return sealQuest(questEntriesOf(encodeQuestResource(xml)), limits);
}

using TEntries = QList<std::pair<QString, QStringList>>;

// The first message is open from the start; the other three and every answer except the wildcard
// must stay hidden in the sealed bytes.
const TEntries kFourEntries = {
    {QStringLiteral("Osric Vantle - Первое сообщение, открытое."), {QStringLiteral("Кукушка"), QStringLiteral("Petrushka")}},
    {QStringLiteral("Osric Vantle - Второе: ищите у фонтана."), {QStringLiteral("Воробышек")}},
    {QStringLiteral("Osric Vantle - Третье: под скамейкой."), {QStringLiteral("Синичка лесная")}},
    {QStringLiteral("Площадь Звёздная, дом 12, квадрат К4."), {QStringLiteral("$ANY")}},
};

// Each string in the forms someone reading the file would try.
QList<QByteArray> searchForms(const QString &text)
{
    QList<QByteArray> forms;
    const QByteArray utf8 = text.toUtf8();
    // The same text in the code page that quest resources use.
    const QByteArray cp1251 = TCodePage(kResourceCodePage).fromUnicode(text);
    forms << utf8 << cp1251
          << QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QByteArray utf16be;
    for (QChar ch : text)
        utf16be.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xff));
    forms << utf16be;
    // Base64 at each of the three alignments, without the characters that
    // depend on the bytes around the text.
    for (const QByteArray &bytes : {utf8, cp1251}) {
        for (int shift = 0; shift < 3; ++shift) {
            // Each shift prefixes 0 to 2 bytes. With shift 2, the first 4 Base64 characters mix
            // the two "x" bytes with the text's first byte, so they are dropped; the last 4 may
            // hold padding or partial bytes, so they go too.
            const QByteArray encoded = (QByteArray(shift, 'x') + bytes).toBase64();
            const int head = shift == 0 ? 0 : 4;
            forms << encoded.mid(head, encoded.size() - head - 4);
        }
    }
    return forms;
}

} // namespace

class TestSealedQuest : public QObject
{
    Q_OBJECT

private slots:
    void playsLikeUnsealed_data();
    void playsLikeUnsealed();
    void sealedFileHoldsNoAnswerNorLaterMessage();
    void knownAnswersOpenExactlyTheirMessages_data();
    void knownAnswersOpenExactlyTheirMessages();
    void everyDamagedByteIsRefused();
    void damageOfAPackedSealedQuestIsAPackedQuestError();
    void sealedAnswerForm_data();
    void sealedAnswerForm();
    void moreThanEightAnswersAreRefused_data();
    void moreThanEightAnswersAreRefused();
    void limitsAreRecorded();
};

void TestSealedQuest::playsLikeUnsealed_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QStringList>("inputs");

    const QString end = QStringLiteral("Конец: улица Тихая, дом 7.");
    QTest::newRow("fixed answers") << questXml(kFourEntries)
        << QStringList{QStringLiteral("нет"), QStringLiteral("  КУКУШКА\t"), QStringLiteral("Кукушка"),
                       QStringLiteral("воробышек "), QStringLiteral("синичка  лесная"), QStringLiteral("Синичка Лесная"),
                       QStringLiteral("что угодно")};
    QTest::newRow("latin answer") << questXml(kFourEntries)
        << QStringList{QStringLiteral("PETRUSHKA"), QStringLiteral("воробышек"), QStringLiteral("синичка лесная")};
    // " $any " with blanks and lower case still acts as the wildcard, and "елка" must not match
    // "ёлка".
    QTest::newRow("any first") << questXml({{QStringLiteral("Первое"), {QStringLiteral(" $any ")}},
                                            {QStringLiteral("Второе"), {QStringLiteral("ёлка")}},
                                            {end, {}}})
        << QStringList{QStringLiteral("что-то"), QStringLiteral("елка"), QStringLiteral("ЁЛКА")};
    QTest::newRow("any in the middle") << questXml({{QStringLiteral("Первое"), {QStringLiteral("старт")}},
                                                    {QStringLiteral("Второе"), {QStringLiteral("x"), QStringLiteral("$ANY")}},
                                                    {QStringLiteral("Третье"), {QStringLiteral("Mixed Слово")}},
                                                    {end, {}}})
        << QStringList{QStringLiteral("старт"), QString(), QStringLiteral("mixed слово"), QStringLiteral("MIXED СЛОВО")};
    QTest::newRow("any last") << questXml({{QStringLiteral("Первое"), {QStringLiteral("раз два")}},
                                           {end, {QStringLiteral("$ANY")}}})
        << QStringList{QStringLiteral("раз  два"), QStringLiteral("раз два"), QStringLiteral("после конца")};
    QStringList eight;
    for (int i = 1; i <= 8; ++i)
        eight << QStringLiteral("ответ%1").arg(i);
    // Eight answers per entry is the most a sealed entry takes.
    QTest::newRow("eight answers") << questXml({{QStringLiteral("Первое"), eight}, {QStringLiteral("Второе"), eight}, {end, {}}})
        << QStringList{QStringLiteral("ответ9"), QStringLiteral("ответ8"), QStringLiteral("ОТВЕТ1")};
    QTest::newRow("one entry") << questXml({{end, {QStringLiteral("что-то")}}})
        << QStringList{QStringLiteral("что-то")};
    QTest::newRow("entry without answers") << questXml({{QStringLiteral("Первое"), {}}, {end, {}}})
        << QStringList{QStringLiteral("что-то"), QString()};
    // Two values that lower-case alike are allowed and behave as one.
    QTest::newRow("answer listed twice") << questXml({{QStringLiteral("Первое"), {QStringLiteral("Да"), QStringLiteral("да")}}, {end, {}}})
        << QStringList{QStringLiteral("нет"), QStringLiteral("ДА")};
}

// Every reply, index and state of the sealed game equal the unsealed one's.
void TestSealedQuest::playsLikeUnsealed()
{
    QFETCH(QString, xml);
    QFETCH(QStringList, inputs);

    const QByteArray resource = encodeQuestResource(xml);
    TQuestReader plain(resource);
    // The sealed bytes go to the same reader class, which must report itself sealed.
    TQuestReader sealed(sealQuest(questEntriesOf(resource), kFast));
    QVERIFY(sealed.IsSealed());
    // The first reply, the open message, is compared too.
    QCOMPARE(sealed.Process(QString()), plain.Process(QString()));
    for (const QString &input : inputs) {
        QCOMPARE(sealed.Process(input), plain.Process(input));
        QCOMPARE(sealed.Index(), plain.Index());
        QCOMPARE(sealed.State(), plain.State());
    }
    QCOMPARE(sealed.State(), plain.State());
}

void TestSealedQuest::sealedFileHoldsNoAnswerNorLaterMessage()
{
    const QByteArray sealed = sealedFrom(questXml(kFourEntries));
    // The first message is skipped, since it is shown before any answer.
    QStringList secrets;
    for (qsizetype i = 0; i < kFourEntries.size(); ++i) {
        if (i > 0)
            secrets << kFourEntries.at(i).first;
        for (const QString &answer : kFourEntries.at(i).second) {
            // Each answer is searched as written and lower-cased; the wildcard marker is not a
            // secret.
            if (answer != u"$ANY")
                secrets << answer << answer.toLower();
        }
    }
    for (const QString &secret : secrets) {
        for (const QByteArray &form : searchForms(secret))
            QVERIFY2(!sealed.contains(form), qPrintable(secret));
    }
    // The search sees what it looks for: a text in Base64 after two bytes.
    const QString probe = kFourEntries.at(2).first;
    const QByteArray carrier = (QByteArray("ab") + probe.toUtf8()).toBase64();
    bool seen = false;
    for (const QByteArray &form : searchForms(probe))
        seen = seen || carrier.contains(form);
    QVERIFY(seen);
}

void TestSealedQuest::knownAnswersOpenExactlyTheirMessages_data()
{
    QTest::addColumn<int>("known");
    QTest::addColumn<int>("reached");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("first") << 1 << 1;
    QTest::newRow("first two") << 2 << 2;
    // The last answer given leads to the closing message, past an entry that
    // takes any answer.
    QTest::newRow("all three") << 3 << 3;
}

// Knowing the first k answers opens the first k + 1 messages; every other
// answer of the quest, tried at the next entry, opens nothing more.
void TestSealedQuest::knownAnswersOpenExactlyTheirMessages()
{
    QFETCH(int, known);
    QFETCH(int, reached);
    const QByteArray sealed = sealedFrom(questXml(kFourEntries));
    QStringList every;
    for (const auto &entry : kFourEntries)
        every += entry.second;
    TSealedReader reader(sealed);
    // The open first message comes back with the layout questXml gave it.
    QCOMPARE(reader.Process(QString()), QStringLiteral("\n") + kFourEntries.at(0).first + QStringLiteral("\n\t\t"));
    for (int i = 0; i < known; ++i)
        QCOMPARE(reader.Process(kFourEntries.at(i).second.first()).trimmed(), kFourEntries.at(i + 1).first);
    QCOMPARE(reader.Index(), reached);
    // With all three known, the reader stands at the finished last entry and nothing more is
    // tried.
    if (reader.State() == qsFinished)
        return;
    for (qsizetype i = 0; i < every.size(); ++i) {
        // The current entry's own answers would advance the reader, so they are skipped.
        if (kFourEntries.at(reached).second.contains(every.at(i)))
            continue;
        // Every other answer of the quest, later entries' included, gets the wrong-answer reply
        // and leaves the index.
        QCOMPARE(reader.Process(every.at(i)), kWrongAnswer);
        QCOMPARE(reader.Index(), reached);
    }
}

void TestSealedQuest::everyDamagedByteIsRefused()
{
    const QByteArray sealed = sealedFrom(questXml({{QStringLiteral("Первое"), {QStringLiteral("да")}},
                                                   {QStringLiteral("Второе"), {QStringLiteral("$ANY")}},
                                                   {QStringLiteral("Конец"), {}}}));
    TSealedReader intact(sealed);
    QCOMPARE(intact.entryCount(), 3);
    for (qsizetype i = 0; i < sealed.size(); ++i) {
        QByteArray damaged = sealed;
        // The lowest bit of each byte is flipped in turn, and construction must refuse every
        // position, so no byte of the block goes unchecked.
        damaged[i] = char(damaged[i] ^ 0x01);
        QVERIFY_THROWS_EXCEPTION(ESealedQuestError, TSealedReader{damaged});
    }
    // Cutting the last byte, adding a trailing NUL and keeping only the first 40 bytes are refused
    // as well.
    QVERIFY_THROWS_EXCEPTION(ESealedQuestError, TSealedReader{sealed.chopped(1)});
    QVERIFY_THROWS_EXCEPTION(ESealedQuestError, TSealedReader{sealed + '\0'});
    QVERIFY_THROWS_EXCEPTION(ESealedQuestError, TSealedReader{sealed.left(40)});
}

void TestSealedQuest::damageOfAPackedSealedQuestIsAPackedQuestError()
{
    QByteArray sealed = sealedFrom(questXml({{QStringLiteral("Первое"), {QStringLiteral("да")}}, {QStringLiteral("Конец"), {}}}));
    // The intact block passes the check under the name "game".
    checkPackedSealedQuest(sealed, QStringLiteral("game"));
    // The top bit of one middle byte is flipped.
    sealed[sealed.size() / 2] = char(sealed[sealed.size() / 2] ^ 0x80);
    try {
        checkPackedSealedQuest(sealed, QStringLiteral("game"));
        QFAIL("damage was not refused");
    } catch (const EPackedQuestError &error) {
        // The message starts with the given name, then the packed-quest reason, then the
        // sealed-quest reason.
        QVERIFY2(error.message().startsWith(QStringLiteral("game: the quest packed into this program is damaged (the sealed quest is damaged")),
                 qPrintable(error.message()));
    }
}

void TestSealedQuest::sealedAnswerForm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("form");
    QTest::newRow("trimmed, controls too") << QStringLiteral("\t\n  Ёлка \r") << QStringLiteral("ёлка");
    QTest::newRow("inner blanks kept") << QStringLiteral("Раз  Два") << QStringLiteral("раз  два");
    QTest::newRow("latin") << QStringLiteral("MiXeD") << QStringLiteral("mixed");
    // A decomposed Е plus combining diaeresis comes out as the single letter ё.
    QTest::newRow("decomposed yo composed") << QStringLiteral("Е\u0308лка") << QStringLiteral("ёлка");
    QTest::newRow("no-break space kept") << QStringLiteral("\u00a0да") << QStringLiteral("\u00a0да");
    // Default lower-casing, whatever the locale: the dotted capital I keeps its dot.
    QTest::newRow("dotted capital I") << QStringLiteral("\u0130") << QStringLiteral("i\u0307");
}

void TestSealedQuest::sealedAnswerForm()
{
    QFETCH(QString, typed);
    QFETCH(QString, form);
    // The :: prefix calls the free function, not this slot of the same name.
    QCOMPARE(::sealedAnswerForm(typed), form);
}

void TestSealedQuest::moreThanEightAnswersAreRefused_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("last");
    QTest::addColumn<bool>("refused");
    QStringList nine;
    for (int i = 1; i <= 9; ++i)
        nine << QStringLiteral("слово%1").arg(i);
    QStringList eightAndACase = nine.mid(0, 8);
    // "СЛОВО1" lower-cases to "слово1", so this list holds only eight distinct forms and is
    // accepted.
    eightAndACase << QStringLiteral("СЛОВО1");
    QTest::newRow("nine") << nine << false << true;
    QTest::newRow("eight and one in capitals") << eightAndACase << false << false;
    // The closing entry's answers are never examined, so nine there are not refused.
    QTest::newRow("nine in the last entry, never examined") << nine << true << false;
    // With the wildcard in the list, nine other answers are not refused.
    QTest::newRow("nine and any") << (QStringList(nine) << QStringLiteral("$any")) << false << false;
}

void TestSealedQuest::moreThanEightAnswersAreRefused()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, last);
    QFETCH(bool, refused);
    TEntries entries = {{QStringLiteral("Первое"), {QStringLiteral("да")}}, {QStringLiteral("Конец"), {}}};
    // last chooses which entry receives the list: the first, or the closing entry.
    entries[last ? 1 : 0].second = answers;
    const QString xml = questXml(entries);
    if (refused)
        QVERIFY_THROWS_EXCEPTION(ESealedQuestError, sealedFrom(xml));
    else
        QCOMPARE(TSealedReader(sealedFrom(xml)).entryCount(), 2);
}

void TestSealedQuest::limitsAreRecorded()
{
    // Limits other than kFast, so reading them back shows they come from the sealed data.
    const TSealLimits limits{3, 64 * 1024};
    const TSealedReader reader(sealedFrom(questXml({{QStringLiteral("Первое"), {QStringLiteral("да")}}, {QStringLiteral("Конец"), {}}}), limits));
    QCOMPARE(reader.limits().opslimit, limits.opslimit);
    QCOMPARE(reader.limits().memlimit, limits.memlimit);
}

QTEST_GUILESS_MAIN(TestSealedQuest)
#include "tst_sealedquest.moc"
