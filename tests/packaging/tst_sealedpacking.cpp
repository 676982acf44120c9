// `pack --seal` end to end: the sealed game's file holds no answer, check
// says what it can without them, play plays it as the quest file plays, and
// what cannot be sealed is refused.
#include "FileBytes.h"
#include "ProgramRun.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// The tool with input on its standard input, closed after it.
TProgramRun tool(const QStringList &arguments, const QByteArray &input = {})
{
    // The tool is started directly, without a shell, so each argument reaches it as given, with no
    // splitting or quoting.
    QProcess process;
    process.start(QStringLiteral(OSRIC_QUEST_TOOL), arguments);
    process.write(input);
    // Closing the write channel gives the tool end of file once the input is read, so a play whose
    // answers run out ends instead of waiting for more.
    process.closeWriteChannel();
    // Two minutes are allowed; a tool still running then is killed and waited for, so no child
    // outlives the test, and the result carries exit code -1 with the reason in its error text.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, QString(), u"the tool did not finish"_s};
    }
    // A crash counts as exit code -1, so a test expecting 0 or 1 fails rather than reading
    // whatever code a crashed process leaves.
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {code, QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// The transcript without the date and time of each line.
QStringList unstamped(const QString &transcript)
{
    // Trimming drops the final newline, so no empty last line is compared; each line keeps what
    // follows its first ": ", so "a: b: c" becomes "b: c", and a line with no ": " compares as
    // empty.
    QStringList lines = transcript.trimmed().split(u'\n');
    for (QString &line : lines)
        line = line.section(u": "_s, 1);
    return lines;
}

} // namespace

// Every slot after initTestCase reads the one sealed game it packs into FGame, so initTestCase
// must succeed before any of them means anything.
class TestSealedPacking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sealedGameHoldsNoAnswer();
    void checkReportsTheSealedQuest();
    void playPlaysItLikeTheQuestFile_data();
    void playPlaysItLikeTheQuestFile();
    void encodeDoesNotOpenIt();
    void packWarnsOfAnswersFoundQuickly();
    void moreThanEightAnswersAreRefused();

private:
    // Path of the sealed game packed once in initTestCase; the tests read it and write their
    // altered copies to other files in FDir.
    QString FGame;
    // Holds every file the tests write, and is removed with the test object.
    QTemporaryDir FDir;
};

void TestSealedPacking::initTestCase()
{
    QVERIFY(FDir.isValid());
    FGame = FDir.filePath(u"sealed-game"_s);
    // Sealed with the start-up probe as the program, so the game written can also be started
    // directly by runProgram later.
    const TProgramRun packed = tool({u"pack"_s, u"--seal"_s, QFINDTESTDATA("data/first-game.xml"), u"-o"_s, FGame,
                                     u"--program"_s, QStringLiteral(OSRIC_STARTUP_PROBE)});
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
    QVERIFY2(packed.out.contains(u"wrote %1: a game for Linux with the quest"_s.arg(FGame)), qPrintable(packed.out));
}

void TestSealedPacking::sealedGameHoldsNoAnswer()
{
    // Each answer is sought both as UTF-8 and as its raw UTF-16 code units (two bytes each, in
    // host order), so neither encoding may appear anywhere in the sealed file.
    const QByteArray game = fileBytes(FGame);
    for (const QString &secret : {u"сосулька"_s, u"ёлка"_s, u"Зимой и летом"_s, u"Лодочная станция"_s}) {
        QVERIFY2(!game.contains(secret.toUtf8()), qPrintable(secret));
        QVERIFY2(!game.contains(QByteArray(reinterpret_cast<const char *>(secret.utf16()), secret.size() * 2)),
                 qPrintable(secret));
    }
    // The unsealed game holds them, in its resource form.
    const QString plain = FDir.filePath(u"plain-game"_s);
    // The same quest packed without --seal, the control for the sealed game.
    QCOMPARE(tool({u"pack"_s, QFINDTESTDATA("data/first-game.xml"), u"-o"_s, plain, u"--program"_s,
                   QStringLiteral(OSRIC_STARTUP_PROBE)}).exitCode, 0);
    QVERIFY(fileBytes(plain).size() > 0);
    // One empty line of input is enough for play to show the opening, which must name the game.
    const TProgramRun shown = tool({u"play"_s, plain}, "\n");
    QVERIFY2(shown.out.contains(u"Первая игра"_s), qPrintable(shown.out + shown.err));
}

void TestSealedPacking::checkReportsTheSealedQuest()
{
    const TProgramRun checked = tool({u"check"_s, FGame});
    QVERIFY2(checked.exitCode == 0, qPrintable(checked.out + checked.err));
    // The sealed quest reports its three entries, and its first message is readable without the
    // answers.
    QVERIFY2(checked.out.contains(u"%1: sealed: 3 entries"_s.arg(FGame)), qPrintable(checked.out));
    QVERIFY2(checked.out.contains(u"first message: Osric Vantle - Первая игра. Что растёт корнями вверх?"_s),
             qPrintable(checked.out));

    // One byte of the sealed data altered and the mark's SHA-256 made to
    // match: the sealed data's own check finds the damage, in check and at
    // the start of the game, which refuses as for any damaged packed quest.
    QByteArray bytes = fileBytes(FGame);
    // The mark is found by its 24-byte signature; the two 64-bit words after it give the offset
    // and length of the packed data, and together they must reach exactly the end of the file.
    const qsizetype mark = bytes.indexOf(QByteArray("OsricVantlePack\0\1\0\0\0PACK", 24));
    QVERIFY(mark > 0);
    quint64 offset = 0;
    quint64 length = 0;
    std::memcpy(&offset, bytes.constData() + mark + 24, 8);
    std::memcpy(&length, bytes.constData() + mark + 32, 8);
    QCOMPARE(offset + length, quint64(bytes.size()));
    // The byte 40 from the end lies inside the packed data, since the data ends at the end of the
    // file; the SHA-256 of everything from the offset on is then written at mark + 40, so only the
    // sealed data's own check can find the flipped bit.
    bytes[bytes.size() - 40] = char(bytes.at(bytes.size() - 40) ^ 0x01);
    const QByteArray sum = QCryptographicHash::hash(bytes.mid(qsizetype(offset)), QCryptographicHash::Sha256);
    std::memcpy(bytes.data() + mark + 40, sum.constData(), 32);
    const QString damaged = FDir.filePath(u"damaged"_s);
    QVERIFY(putFile(damaged, bytes));
    // The copy takes the sealed game's permissions, so it stays executable and runProgram can
    // start it.
    QVERIFY(QFile::setPermissions(damaged, QFile::permissions(FGame)));
    const TProgramRun refused = tool({u"check"_s, damaged});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.out.contains(u"error: the sealed quest is damaged (its checksum does not match)"_s), qPrintable(refused.out));
    // Started directly, the damaged game must fail with exit code 1 and the damaged-quest error
    // dialog, not play.
    const TProgramRun started = runProgram(damaged, {});
    QCOMPARE(started.exitCode, 1);
    QVERIFY2(started.out.startsWith(u"BOX|Application Error|Exception EPackedQuestError in module "_s), qPrintable(started.out));
    QVERIFY2(started.out.contains(u"the quest packed into this program is damaged (the sealed quest is damaged"_s),
             qPrintable(started.out));
    // Intact, it starts with the first message.
    const TProgramRun intact = runProgram(FGame, {});
    QVERIFY2(intact.out.contains(u"Первая игра"_s), qPrintable(intact.out + intact.err));
}

void TestSealedPacking::playPlaysItLikeTheQuestFile_data()
{
    // Each row is the standard input given to both plays: a wrong answer before right ones,
    // leading spaces with capitals and ё, input after the end, and input that ends before the game
    // does.
    QTest::addColumn<QByteArray>("answers");
    QTest::newRow("wrong, then right") << QByteArray("не знаю\nсосулька\nЕЛЬ\n");
    QTest::newRow("right away, ё") << QByteArray("  Сосулька\nЁлка\nпосле конца\n");
    QTest::newRow("stops halfway") << QByteArray("сосулька\nсосна\n");
}

void TestSealedPacking::playPlaysItLikeTheQuestFile()
{
    QFETCH(QByteArray, answers);
    const TProgramRun sealed = tool({u"play"_s, FGame}, answers);
    const TProgramRun plain = tool({u"play"_s, QFINDTESTDATA("data/first-game.xml")}, answers);
    QVERIFY2(sealed.exitCode == 0, qPrintable(sealed.err));
    // With the time stamps removed, the two transcripts must match line for line, so the sealed
    // game accepts and rejects each answer as the quest file does.
    QCOMPARE(unstamped(sealed.out), unstamped(plain.out));
}

void TestSealedPacking::encodeDoesNotOpenIt()
{
    // encode must refuse the sealed game outright: exit code 1, nothing on standard output, and
    // the reason on standard error.
    const TProgramRun encoded = tool({u"encode"_s, FGame});
    QCOMPARE(encoded.exitCode, 1);
    QVERIFY(encoded.out.isEmpty());
    QVERIFY2(encoded.err.contains(u"is sealed"_s), qPrintable(encoded.err));
}

void TestSealedPacking::packWarnsOfAnswersFoundQuickly()
{
    // A quest whose first entry accepts a one-digit answer and a long one, followed by a closing
    // entry with no answers.
    const QString quest = FDir.filePath(u"digits.xml"_s);
    QVERIFY(putFile(quest, "<quests><quest><question>Сколько?</question><answers><answer value=\"7\"/>"
                           "<answer value=\"долгий путь домой\"/></answers></quest>"
                           "<quest><question>Конец</question><answers/></quest></quests>"));
    const TProgramRun packed = tool({u"pack"_s, u"--seal"_s, quest, u"-o"_s, FDir.filePath(u"digits"_s),
                                     u"--program"_s, QStringLiteral(OSRIC_STARTUP_PROBE)});
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
    // Packing still succeeds; the warning names the answer, its entry and the ten numbers that
    // find it.
    QVERIFY2(packed.out.contains(u"warning: answer \"7\" of entry 1 is found by trying 10 numbers: seconds"_s),
             qPrintable(packed.out));
}

void TestSealedPacking::moreThanEightAnswersAreRefused()
{
    const QString output = FDir.filePath(u"nine"_s);
    const TProgramRun packed = tool({u"pack"_s, u"--seal"_s, QFINDTESTDATA("data/nine-answers.xml"), u"-o"_s, output,
                                     u"--program"_s, QStringLiteral(OSRIC_STARTUP_PROBE)});
    QCOMPARE(packed.exitCode, 1);
    // Nine answers in one entry exceed the limit of eight for a sealed entry, so pack exits with
    // 1.
    QVERIFY2(packed.err.contains(u"cannot seal it: entry 1 accepts 9 answers, a sealed entry at most 8"_s),
             qPrintable(packed.err));
    // A refused pack leaves no output file behind.
    QVERIFY(!QFile::exists(output));
    // Unsealed, it packs.
    QCOMPARE(tool({u"pack"_s, QFINDTESTDATA("data/nine-answers.xml"), u"-o"_s, output, u"--program"_s,
                   QStringLiteral(OSRIC_STARTUP_PROBE)}).exitCode, 0);
}

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestSealedPacking)
#include "tst_sealedpacking.moc"
