// `osricvantle-quest pack` end to end: quests packed into copies of the built
// program, played through its real window offscreen, packed again, refused,
// and damaged after packing.
#include "FileBytes.h"
#include "ProgramRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstddef>
#include <cstring>
#include <elf.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using TRun = TProgramRun;

// Every program run in this file goes through here, so each TRun's exitCode, out and err are
// exactly what runProgram reports.
TRun run(const QString &program, const QStringList &arguments)
{
    return runProgram(program, arguments);
}


TRun pack(const QString &quest, const QString &output, const QString &program)
{
    // Always passes --program, so these tests never rely on the tool's own choice of game.
    return run(QStringLiteral(OSRIC_QUEST_TOOL), {u"pack"_s, quest, u"-o"_s, output, u"--program"_s, program});
}

// What a reply line of the transcript ends with: ": " and the message.
QString messageLine(const QString &message)
{
    return u": "_s + message;
}

// The opening and closing messages of the two quests. The tests match these texts at the end of
// transcript lines, which are written as a prefix, then ": ", then the message.
const QString kFirstGameOpening = u"Osric Vantle - Первая игра. Что растёт корнями вверх?"_s;
const QString kFirstGameAddress = u"Лодочная станция у старого моста, квадрат В4"_s;
const QString kSecondGameOpening = u"Osric Vantle - Вторая игра. Сидит дед, во сто шуб одет. Кто он?"_s;
const QString kSecondGameAddress = u"Водонапорная башня за рынком, квадрат Д1"_s;

// A sound quest of exactly `size` bytes of UTF-8: a long first message of
// lines (Cyrillic, or Latin, whose resource form is larger), the closing
// entry, line feeds to make up the size.
QByteArray questOfSize(qsizetype size, bool latin = false)
{
    // The three parts are added whole, so the size must be at least the head plus the tail, or the
    // padding count below would be negative.
    const QByteArray head = "<quests><quest><question>\n";
    const QByteArray tail = "</question><answers><answer value=\"да\"/></answers></quest>"
                            "<quest><question>Конец</question><answers><answer value=\"$ANY\"/></answers></quest>"
                            "</quests>\n";
    const QByteArray line = latin ? "Osric Vantle leads the team to the old square by the fountain\n"
                                  : "Осрик Вантле ведёт команду к старому скверу у фонтана\n";
    QByteArray quest = head;
    quest.reserve(size);
    while (quest.size() + line.size() + tail.size() <= size)
        quest += line;
    quest += tail;
    // The padding is always shorter than one line, so the file ends in line feeds after </quests>.
    return quest + QByteArray(size - quest.size(), '\n');
}

// The tool through sh, so that a name can hold any byte: $0 is the tool.
TRun runShell(const QString &script, const QStringList &arguments)
{
    // sh receives the script, then the tool as $0, then the arguments as $1, $2 and so on. Names
    // built inside the script with printf may therefore hold bytes that a QString argument cannot
    // carry.
    return run(u"/bin/sh"_s, QStringList{u"-c"_s, script, QStringLiteral(OSRIC_QUEST_TOOL)} + arguments);
}

// Where the header of the section called `wanted` stands in an ELF file of
// this machine's class, or -1.
qsizetype sectionHeader(const QByteArray &bytes, const char *wanted)
{
    // Reads the file as a 64-bit ELF. The probes are built for this machine, so its header layout
    // is Elf64_Ehdr.
    Elf64_Ehdr header;
    // A file shorter than an ELF header returns -1 before anything is copied out of it.
    if (bytes.size() < qsizetype(sizeof header))
        return -1;
    std::memcpy(&header, bytes.constData(), sizeof header);
    Elf64_Shdr names;
    // The header of the section-name string table is at e_shoff plus e_shstrndx headers of 64
    // bytes each. Its sh_offset is where the names begin.
    std::memcpy(&names, bytes.constData() + header.e_shoff + header.e_shstrndx * sizeof(Elf64_Shdr), sizeof names);
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        // The i-th header is at e_shoff + i * 64, so with e_shoff 0x1000 the third one is at
        // 0x1080. The value returned is this header's position, not the section's data.
        const qsizetype at = qsizetype(header.e_shoff + i * sizeof(Elf64_Shdr));
        Elf64_Shdr section;
        std::memcpy(&section, bytes.constData() + at, sizeof section);
        // A section's name is the NUL-terminated text at the string table's offset plus the
        // section's sh_name.
        if (qstrcmp(bytes.constData() + names.sh_offset + section.sh_name, wanted) == 0)
            return at;
    }
    return -1;
}

qsizetype markSectionHeader(const QByteArray &bytes)
{
    return sectionHeader(bytes, ".osricvantle_pack");
}

// Where a packed program's mark stands.
qsizetype packedMark(const QByteArray &bytes)
{
    // The length 24 is given because the mark holds NUL bytes. QByteArray from a plain char
    // pointer would stop at the first NUL. After these 24 bytes, the tests read a 64-bit offset at
    // +24, a 64-bit length at +32 and a SHA-256 at +40.
    return bytes.indexOf(QByteArray("OsricVantlePack\0\1\0\0\0PACK", 24));
}

// The dynamic loader named in a program's PT_INTERP.
QString interpreterOf(const QByteArray &bytes)
{
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.constData(), sizeof header);
    // Walks the program headers. The PT_INTERP segment holds the loader's path as NUL-terminated
    // text.
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, bytes.constData() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (segment.p_type == PT_INTERP)
            return QString::fromLocal8Bit(bytes.constData() + segment.p_offset);
    }
    // A program with no PT_INTERP segment gives an empty name, which the loader test treats as a
    // reason to skip.
    return {};
}

// The size of the quest that pack put into game: what follows the program
// it was made from, which had no quest after its image.
qsizetype packedQuestSize(const QString &game, const QString &program)
{
    // A 1,000,000-byte program packed into a 1,003,000-byte game gives 3,000. This holds only when
    // the program had nothing after its image.
    return QFileInfo(game).size() - QFileInfo(program).size();
}

// The line pack prints of a program that loads Debian's Qt: the probes do.
const QRegularExpression kNeedsQt(u"^(.*): warning: this program needs Qt installed \\(it loads (libQt6[^)]*)\\): players "
                                  "without Qt cannot start the game; pack the portable game, which runs without it$"_s);

} // namespace

// Packs copies of the probe and playthrough programs into one temporary folder, damages or edits
// them byte by byte, and checks what the tool and the packed programs report.
class TestPacking : public QObject
{
    Q_OBJECT

private slots:
    // Fails early if the shared temporary folder could not be made, since every test writes into
    // it.
    void initTestCase();

    void packedProgramPlaysItsQuestToTheAddress();
    void packingAPackedProgramReplacesItsQuest();
    void packPrintsWhatCheckFindsAndWhatItWrote();
    void checkAndPlayReadTheQuestPackedIntoAGame_data();
    void checkAndPlayReadTheQuestPackedIntoAGame();
    void packedProgramKeepsTheModeOfItsSource_data();
    void packedProgramKeepsTheModeOfItsSource();
    void questWithErrorsIsRefusedAndTheOutputLeftAlone_data();
    void questWithErrorsIsRefusedAndTheOutputLeftAlone();
    void packThatCannotWriteSaysSo_data();
    void packThatCannotWriteSaysSo();
    void packRefusesAProgramThatIsNotTheGame_data();
    void packRefusesAProgramThatIsNotTheGame();
    void programStartsWithTheQuestItCarries_data();
    void programStartsWithTheQuestItCarries();
    void damagedPackedQuestIsAStartupFailure_data();
    void damagedPackedQuestIsAStartupFailure();
    void programWithDamagedSectionHeadersIsRefused_data();
    void programWithDamagedSectionHeadersIsRefused();
    void markPlacedAtTheTopOfTheOffsetsIsRefused();
    void packedMarkPointingPastTheEndIsDamaged_data();
    void packedMarkPointingPastTheEndIsDamaged();
    void secondMarkSectionIsDamage_data();
    void secondMarkSectionIsDamage();
    void packedQuestIsReadAsTheGameReadsIt_data();
    void packedQuestIsReadAsTheGameReadsIt();
    void gameStartedThroughTheLoaderSaysItCannotReadItself_data();
    void gameStartedThroughTheLoaderSaysItCannotReadItself();
    void outputThatIsTheQuestOrTheProgramIsRefused_data();
    void outputThatIsTheQuestOrTheProgramIsRefused();
    void programThatIsNotARegularFileIsRefusedAtOnce_data();
    void programThatIsNotARegularFileIsRefusedAtOnce();
    void interruptedPackLeavesNoTemporaryFile_data();
    void interruptedPackLeavesNoTemporaryFile();
    void everyQuestThatChecksCleanPacks_data();
    void everyQuestThatChecksCleanPacks();
    void namesAreOpenedAsGivenAndShownEscaped_data();
    void namesAreOpenedAsGivenAndShownEscaped();
    void wroteLineNamesTheSystemAndThePackedQuestsSize_data();
    void wroteLineNamesTheSystemAndThePackedQuestsSize();
    void packWarnsOfAProgramThatNeedsQt_data();
    void packWarnsOfAProgramThatNeedsQt();
    void linuxGameNamedAsAWindowsProgramIsRefused_data();
    void linuxGameNamedAsAWindowsProgramIsRefused();
    void fileThatStartsAsAProgramIsJudgedAsOne_data();
    void fileThatStartsAsAProgramIsJudgedAsOne();
    void ignoredSignalStaysIgnoredDuringPack_data();
    void ignoredSignalStaysIgnoredDuringPack();

private:
    // Every output name goes through here into the one shared folder, so each test and row uses a
    // name of its own.
    QString path(const QString &name) const { return FDir.filePath(name); }
    // A copy of the start-up probe carrying the first game.
    QString packedProbe(const QString &name);

    // Lives as long as the test object and is removed with it. Files therefore persist between
    // tests and rows unless a test removes them.
    QTemporaryDir FDir;
};

void TestPacking::initTestCase()
{
    QVERIFY(FDir.isValid());
}

QString TestPacking::packedProbe(const QString &name)
{
    // On failure the tool's standard error is printed and an empty name is returned. Callers check
    // for that with QVERIFY.
    const QString output = path(name);
    const TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), output, QStringLiteral(OSRIC_STARTUP_PROBE));
    if (packed.exitCode != 0)
        qWarning("%s", qPrintable(packed.err));
    return packed.exitCode == 0 ? output : QString();
}

void TestPacking::packedProgramPlaysItsQuestToTheAddress()
{
    const QString game = path(u"first-game"_s);
    const TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), game, QStringLiteral(OSRIC_PLAYTHROUGH));
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
    // A clean quest packed into the playthrough program must print nothing on standard error.
    QVERIFY2(packed.err.isEmpty(), qPrintable(packed.err));
    // The final line names the output, the quest, its 3 entries, and the number of bytes added
    // beyond the playthrough program.
    QVERIFY2(packed.out.endsWith(u"wrote %1: a game for Linux with the quest %2 (3 entries, %3 bytes)\n"_s.arg(
                 game, QFINDTESTDATA("data/first-game.xml"))
                 .arg(packedQuestSize(game, QStringLiteral(OSRIC_PLAYTHROUGH)))),
             qPrintable(packed.out));

    // The probe types the quest's own answers into the window, one wrong
    // answer first, and fails unless the address arrives and input ends.
    const TRun played = run(game, {});
    // The output is shown on failure together with the error text, since the playthrough program
    // reports on standard output.
    QVERIFY2(played.exitCode == 0, qPrintable(played.err + played.out));
    const QStringList lines = played.out.trimmed().split(u'\n');
    QVERIFY2(lines.first().endsWith(messageLine(kFirstGameOpening)), qPrintable(played.out));
    QVERIFY2(lines.last().endsWith(messageLine(kFirstGameAddress)), qPrintable(played.out));
    // The transcript must show that wrong answer, "сосулька", being sent.
    QVERIFY2(played.out.contains(u"Vemo - сосулька"_s), qPrintable(played.out));
}

void TestPacking::packingAPackedProgramReplacesItsQuest()
{
    const QString first = path(u"first"_s);
    const QString second = path(u"second"_s);
    TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), first, QStringLiteral(OSRIC_PLAYTHROUGH));
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
    // Packs the second quest into the first packed copy rather than into the playthrough program.
    packed = pack(QFINDTESTDATA("data/second-game.xml"), second, first);
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));

    const TRun played = run(second, {});
    QVERIFY2(played.exitCode == 0, qPrintable(played.err + played.out));
    QVERIFY2(played.out.contains(messageLine(kSecondGameOpening)), qPrintable(played.out));
    QVERIFY2(played.out.trimmed().endsWith(messageLine(kSecondGameAddress)), qPrintable(played.out));
    // No text of the first quest may reach the transcript.
    QVERIFY2(!played.out.contains(u"Первая игра"_s), qPrintable(played.out));

    // Never two quests one after the other: the second copy is the program
    // and the second quest alone, exactly as packing the program directly.
    const QString direct = path(u"second-direct"_s);
    packed = pack(QFINDTESTDATA("data/second-game.xml"), direct, QStringLiteral(OSRIC_PLAYTHROUGH));
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
    QVERIFY(fileBytes(second) == fileBytes(direct));
    // The final 64 bytes of the first copy come from what was appended to it. They must appear
    // nowhere in the second copy.
    QVERIFY(!fileBytes(second).contains(fileBytes(first).right(64)));
}

void TestPacking::packPrintsWhatCheckFindsAndWhatItWrote()
{
    const QString quest = QFINDTESTDATA("data/game-with-warnings.xml");
    const QString game = path(u"game-with-warnings"_s);
    const TRun checked = run(QStringLiteral(OSRIC_QUEST_TOOL), {u"check"_s, quest});
    const TRun packed = pack(quest, game, QStringLiteral(OSRIC_STARTUP_PROBE));
    QCOMPARE(packed.exitCode, 0);
    QVERIFY2(packed.err.isEmpty(), qPrintable(packed.err));

    // Every finding line of check, in check's order, then the summary.
    QStringList findings = checked.out.split(u'\n', Qt::SkipEmptyParts);
    findings = findings.filter(QRegularExpression(u"^.*:\\d+:\\d+: (warning|note): "_s));
    // At least two findings, so the check that their order is kept means something.
    QVERIFY(findings.size() >= 2);
    QStringList expected = findings;
    const QStringList lines = packed.out.split(u'\n', Qt::SkipEmptyParts);
    // The probe loads Qt, so pack must print the needs-Qt warning, and it must name the probe.
    const QString needsQt = lines.filter(kNeedsQt).value(0);
    QVERIFY2(needsQt.startsWith(QStringLiteral(OSRIC_STARTUP_PROBE) + u": warning: "_s), qPrintable(packed.out));
    expected << needsQt;
    expected << u"wrote %1: a game for Linux with the quest %2 (2 entries, %3 bytes)"_s.arg(game, quest).arg(
        packedQuestSize(game, QStringLiteral(OSRIC_STARTUP_PROBE)));
    // An exact compare: check's findings, then the Qt warning, then the wrote line, and nothing
    // else.
    QCOMPARE(lines, expected);
}

void TestPacking::checkAndPlayReadTheQuestPackedIntoAGame_data()
{
    QTest::addColumn<QString>("game");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    // QString::arg fills both %1 markers with the program's path.
    QTest::addRow("a packed game: its quest") << u"packed"_s << 0 << u"%1: read as the quest packed into %1, "_s;
    QTest::addRow("a game without a packed quest plays its built-in quest")
        << u"unpacked"_s << 0 << u"%1: a game without a packed quest: it plays the quest built into it"_s;
    QTest::addRow("a packed game cut short") << u"cut"_s << 1
                                             << u"%1: error: %1: the quest packed into this program is damaged (cut short"_s;
}

void TestPacking::checkAndPlayReadTheQuestPackedIntoAGame()
{
    QFETCH(QString, game);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QString program = QStringLiteral(OSRIC_STARTUP_PROBE);
    if (game != u"unpacked"_s) {
        program = packedProbe(u"read-by-the-tool-"_s + game);
        QVERIFY(!program.isEmpty());
    }
    if (game == u"cut"_s) {
        QByteArray bytes = fileBytes(program);
        // Removing the last 10 bytes leaves the packed quest incomplete.
        bytes.chop(10);
        QVERIFY(putFile(program, bytes));
    }

    const TRun checked = run(QStringLiteral(OSRIC_QUEST_TOOL), {u"check"_s, program});
    QCOMPARE(checked.exitCode, exitCode);
    QVERIFY2(checked.out.startsWith(said.arg(program)), qPrintable(checked.out));
    // The report must be at most nine lines. Only the first 2000 characters are printed on
    // failure, to keep a long report readable.
    QVERIFY2(checked.out.count(u'\n') < 10, qPrintable(checked.out.left(2000)));
    if (game != u"packed"_s)
        return;
    // The same findings as the quest's own file, at the same places.
    const TRun source = run(QStringLiteral(OSRIC_QUEST_TOOL), {u"check"_s, QFINDTESTDATA("data/first-game.xml")});
    // The output ends in '\n', so section(-2) is the last line plus an empty part. The summary
    // lines of the two reports must be equal.
    QCOMPARE(checked.out.section(u'\n', -2), source.out.section(u'\n', -2));

    QProcess play;
    play.start(QStringLiteral(OSRIC_QUEST_TOOL), {u"play"_s, program});
    // Two answer lines, then end of input. The transcript must finish with the first quest's
    // address.
    play.write("сосулька\nёлка\n");
    play.closeWriteChannel();
    QVERIFY(play.waitForFinished(20000));
    QCOMPARE(play.exitCode(), 0);
    const QString transcript = QString::fromUtf8(play.readAllStandardOutput());
    QVERIFY2(transcript.contains(kFirstGameOpening) && transcript.trimmed().endsWith(kFirstGameAddress),
             qPrintable(transcript));
}

void TestPacking::packedProgramKeepsTheModeOfItsSource_data()
{
    QTest::addColumn<int>("mode");
    QTest::addRow("a program anyone may run gives a copy anyone may run") << 0755;
    QTest::addRow("a program only its owner may run gives such a copy") << 0700;
    QTest::addRow("a program the group may read and run gives such a copy") << 0750;
}

void TestPacking::packedProgramKeepsTheModeOfItsSource()
{
    QFETCH(int, mode);
    // Base 8 puts the mode into the name as it is usually written, so 0755 gives "source-755".
    const QString source = path(u"source-%1"_s.arg(mode, 0, 8));
    QVERIFY(QFile::copy(QStringLiteral(OSRIC_STARTUP_PROBE), source));
    QCOMPARE(::chmod(QFile::encodeName(source).constData(), mode_t(mode)), 0);

    const QString output = path(u"packed-%1"_s.arg(mode, 0, 8));
    const TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), output, source);
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
    struct stat status{};
    QCOMPARE(::stat(QFile::encodeName(output).constData(), &status), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits, so the copy's mode must equal the source's exactly.
    QCOMPARE(int(status.st_mode & 07777), mode);
}

void TestPacking::questWithErrorsIsRefusedAndTheOutputLeftAlone_data()
{
    QTest::addColumn<QString>("quest");
    QTest::addColumn<bool>("outputExists");
    QTest::addColumn<QString>("reason");
    QTest::addRow("an entry without a question is refused and an older game stays as it was")
        << u"data/entry-without-question.xml"_s << true << u"\"question\""_s;
    QTest::addRow("an entry without a question is refused and no game appears")
        << u"data/entry-without-question.xml"_s << false << u"\"question\""_s;
    QTest::addRow("a quest that is not well-formed is refused and an older game stays as it was")
        << u"data/not-well-formed.xml"_s << true << u"tag mismatch"_s;
    QTest::addRow("a quest file that does not exist is refused and no game appears")
        << u"data/no-such-quest.xml"_s << false << u"no-such-quest.xml"_s;
}

void TestPacking::questWithErrorsIsRefusedAndTheOutputLeftAlone()
{
    QFETCH(QString, quest);
    QFETCH(bool, outputExists);
    QFETCH(QString, reason);

    // A folder of its own, to see that nothing else appears in it.
    const QString folder = path(u"refused-%1"_s.arg(QString::fromUtf8(QTest::currentDataTag())).replace(u' ', u'-'));
    QVERIFY(QDir().mkpath(folder));
    const QString output = QDir(folder).filePath(u"game"_s);
    const QByteArray older = "an older game, which must survive byte for byte";
    if (outputExists)
        QVERIFY(putFile(output, older));
    // QFINDTESTDATA cannot find a file that does not exist, so the missing quest's path is built
    // beside first-game.xml.
    const QString questPath = quest.startsWith(u"data/no-such"_s)
        ? QFileInfo(QFINDTESTDATA("data/first-game.xml")).dir().filePath(quest.section(u'/', -1))
        : QFINDTESTDATA(quest);

    const TRun packed = pack(questPath, output, QStringLiteral(OSRIC_STARTUP_PROBE));
    QCOMPARE(packed.exitCode, 1);
    QVERIFY2(packed.err.contains(reason), qPrintable(packed.err));
    if (outputExists)
        QCOMPARE(fileBytes(output), older);
    else
        QVERIFY(!QFileInfo::exists(output));
    // No temporary file is left beside it either.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), outputExists ? 1 : 0);
}

void TestPacking::packThatCannotWriteSaysSo_data()
{
    QTest::addColumn<QString>("output");
    QTest::addRow("a game in a folder that does not exist is not written") << u"no-such-folder/game"_s;
    QTest::addRow("a game where a folder stands is not written") << u"a-folder"_s;
}

void TestPacking::packThatCannotWriteSaysSo()
{
    QFETCH(QString, output);
    // Made in every row, so the second row's output is an existing folder, while the first row's
    // parent folder is never made.
    QVERIFY(QDir().mkpath(path(u"a-folder"_s)));
    const TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), path(output), QStringLiteral(OSRIC_STARTUP_PROBE));
    QCOMPARE(packed.exitCode, 1);
    QVERIFY2(packed.err.contains(u"cannot write "_s + path(output)), qPrintable(packed.err));
    // isFile rather than exists, because in the second row the folder stays where the game would
    // have been.
    QVERIFY(!QFileInfo(path(output)).isFile());
}

void TestPacking::packRefusesAProgramThatIsNotTheGame_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("reason");
    QTest::addRow("a text file is not a program")
        << QFINDTESTDATA("data/not-a-program.txt") << u"not a program"_s;
    // The tool is itself an ELF program but carries no game mark.
    QTest::addRow("a program without the game's mark is not the game")
        << QStringLiteral(OSRIC_QUEST_TOOL) << u"not an Osric Vantle program"_s;
    const QString halfProgram = path(u"half-program"_s);
    const QByteArray program = fileBytes(QStringLiteral(OSRIC_STARTUP_PROBE));
    // Half of the probe's bytes: the ELF headers still point into the missing half.
    QVERIFY(putFile(halfProgram, program.left(program.size() / 2)));
    QTest::addRow("a program cut inside its ELF image is refused") << halfProgram << u"cut short"_s;
    QTest::addRow("a program that does not exist cannot be copied")
        << QFileInfo(QFINDTESTDATA("data/first-game.xml")).dir().filePath(u"no-such-program"_s)
        << u"cannot read the program"_s;
}

void TestPacking::packRefusesAProgramThatIsNotTheGame()
{
    QFETCH(QString, program);
    QFETCH(QString, reason);
    const QString output = path(u"not-the-game"_s);
    const TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), output, program);
    QCOMPARE(packed.exitCode, 1);
    QVERIFY2(packed.err.contains(reason), qPrintable(packed.err));
    // A refused program must leave no output file behind.
    QVERIFY(!QFileInfo::exists(output));
}

void TestPacking::programStartsWithTheQuestItCarries_data()
{
    QTest::addColumn<bool>("packed");
    QTest::addColumn<QString>("opening");
    QTest::addRow("an unpacked program opens with its built-in quest") << false << u"Osric Vantle - "_s;
    QTest::addRow("a packed program opens with the packed quest") << true << kFirstGameOpening;
}

void TestPacking::programStartsWithTheQuestItCarries()
{
    QFETCH(bool, packed);
    QFETCH(QString, opening);
    const QString program = packed ? packedProbe(u"opening"_s) : QStringLiteral(OSRIC_STARTUP_PROBE);
    QVERIFY(!program.isEmpty());

    const TRun started = run(program, {});
    QCOMPARE(started.exitCode, 0);
    // The probe prints a WINDOW line. section(u'|', 2) takes everything after the second '|',
    // which is the window's transcript.
    QVERIFY2(started.out.startsWith(u"WINDOW|VemoChat: Osric Vantle|"_s), qPrintable(started.out));
    const QString transcript = started.out.section(u'|', 2).trimmed();
    // One line only: the opening message and nothing after it.
    QCOMPARE(transcript.count(u'\n'), 0);
    QVERIFY2(transcript.contains(u": "_s + opening), qPrintable(transcript));
    // The first quest's title appears exactly when the probe was packed with it.
    QCOMPARE(transcript.contains(u"Первая игра"_s), packed);
}

void TestPacking::damagedPackedQuestIsAStartupFailure_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::addRow("a copy cut short by its last byte does not start") << u"cut 1"_s << u"cut short"_s;
    QTest::addRow("a copy cut in the middle of its quest does not start") << u"cut 200"_s << u"cut short"_s;
    QTest::addRow("a copy whose whole quest was cut off does not start") << u"cut quest"_s << u"cut short"_s;
    QTest::addRow("a copy with one byte of its quest altered does not start") << u"alter quest"_s << u"SHA-256"_s;
    QTest::addRow("a copy with one byte of its mark altered does not start") << u"alter mark"_s << u"SHA-256"_s;
    QTest::addRow("a copy with a byte added after its quest does not start") << u"append"_s << u"1 bytes follow it"_s;
    QTest::addRow("a stripped copy has lost its quest and does not start") << u"strip"_s << u"cut short"_s;
}

void TestPacking::damagedPackedQuestIsAStartupFailure()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    const QString program = packedProbe(u"damaged-%1"_s.arg(damage).replace(u' ', u'-'));
    QVERIFY(!program.isEmpty());

    QByteArray bytes = fileBytes(program);
    // The file must be far larger than the quest, so the cuts and flips near its end leave the
    // program's image intact.
    const qsizetype questSize = QFileInfo(QFINDTESTDATA("data/first-game.xml")).size();
    QVERIFY(bytes.size() > 4 * questSize);
    if (damage == u"cut 1"_s) {
        bytes.chop(1);
    } else if (damage == u"cut 200"_s) {
        bytes.chop(200);
    } else if (damage == u"cut quest"_s) {
        // The program file up to the end of its ELF image, as before packing.
        bytes.truncate(QFileInfo(QStringLiteral(OSRIC_STARTUP_PROBE)).size());
    } else if (damage == u"alter quest"_s) {
        // Flips the lowest bit of the byte 100 from the end, inside what pack appended.
        bytes[bytes.size() - 100] = char(bytes.at(bytes.size() - 100) ^ 0x01);
    } else if (damage == u"alter mark"_s) {
        // The mark's last byte is the last byte of its SHA-256.
        const qsizetype mark = bytes.indexOf(QByteArray("OsricVantlePack\0\1\0\0\0PACK", 24));
        QVERIFY(mark > 0);
        bytes[mark + 71] = char(bytes.at(mark + 71) ^ 0x80);
    } else if (damage == u"append"_s) {
        bytes.append('\n');
    }
    // strip rewrites the program file in place, so the edited bytes are not written back in this
    // row.
    if (damage == u"strip"_s) {
        const TRun stripped = run(u"strip"_s, {program});
        QVERIFY2(stripped.exitCode == 0, qPrintable(stripped.err));
    } else {
        QVERIFY(putFile(program, bytes));
    }

    const TRun started = run(program, {});
    // Every kind of damage must stop the program with exit code 1, before any window is shown.
    QCOMPARE(started.exitCode, 1);
    QVERIFY2(started.out.startsWith(u"BOX|Application Error|Exception EPackedQuestError in module "_s),
             qPrintable(started.out));
    QVERIFY2(started.out.contains(u"the quest packed into this program is damaged"_s), qPrintable(started.out));
    QVERIFY2(started.out.contains(reason), qPrintable(started.out));
    // The player, who cannot pack, is told what to do.
    QVERIFY2(started.out.contains(u"ask the organiser for a new copy"_s), qPrintable(started.out));
    QVERIFY2(!started.out.contains(u"WINDOW|"_s), qPrintable(started.out));
    // Standard error carries the same report.
    QVERIFY2(started.err.contains(u"Exception EPackedQuestError"_s) && started.err.contains(reason),
             qPrintable(started.err));
}

void TestPacking::programWithDamagedSectionHeadersIsRefused_data()
{
    // Field offsets in an Elf64_Shdr; the loaded image does not use them.
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("bit");
    // A bit index selects byte bit / 8 of the field and mask 1 << (bit % 8). Bit 12 is byte 1 with
    // mask 0x10, which changes sh_offset by 4096. Bit 40 is byte 5, which on a little-endian
    // machine moves it by 2^40.
    QTest::addRow("sh_offset one bit low") << int(offsetof(Elf64_Shdr, sh_offset)) << 3;
    QTest::addRow("sh_offset a middle bit") << int(offsetof(Elf64_Shdr, sh_offset)) << 12;
    QTest::addRow("sh_offset its lowest bit") << int(offsetof(Elf64_Shdr, sh_offset)) << 0;
    QTest::addRow("sh_offset a high bit, past the file") << int(offsetof(Elf64_Shdr, sh_offset)) << 40;
    QTest::addRow("sh_addr one bit") << int(offsetof(Elf64_Shdr, sh_addr)) << 4;
}

void TestPacking::programWithDamagedSectionHeadersIsRefused()
{
    QFETCH(int, field);
    QFETCH(int, bit);
    QByteArray bytes = fileBytes(QStringLiteral(OSRIC_STARTUP_PROBE));
    const qsizetype header = markSectionHeader(bytes);
    QVERIFY(header > 0);
    // Flips that single bit in the mark section's header of an otherwise unchanged probe copy.
    bytes[header + field + bit / 8] = char(bytes.at(header + field + bit / 8) ^ (1 << (bit % 8)));
    const QString program = path(u"damaged-headers"_s);
    QVERIFY(putFile(program, bytes));
    // Made executable, like any program passed to pack.
    QCOMPARE(::chmod(QFile::encodeName(program).constData(), 0755), 0);

    const QString output = path(u"damaged-headers-game-%1-%2"_s.arg(field).arg(bit));
    const TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), output, program);
    QCOMPARE(packed.exitCode, 1);
    // The report must name the program and call it damaged.
    QVERIFY2(packed.err.contains(program + u": "_s) && packed.err.contains(u"damaged"_s), qPrintable(packed.err));
    QVERIFY(!QFileInfo::exists(output));
}

// The loaded segment and the section header agree that the mark stands 64
// bytes below 2^64: the mark's bounds must be checked without adding to that
// offset, which would wrap round to a small number and pass.
void TestPacking::markPlacedAtTheTopOfTheOffsetsIsRefused()
{
    QByteArray bytes = fileBytes(QStringLiteral(OSRIC_STARTUP_PROBE));
    const qsizetype headerAt = markSectionHeader(bytes);
    QVERIFY(headerAt > 0);
    Elf64_Shdr mark;
    std::memcpy(&mark, bytes.constData() + headerAt, sizeof mark);
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.constData(), sizeof header);
    // 2^64 - 64. The mark's file offset is placed there both through the section header and
    // through its loaded segment.
    const std::uint64_t top = ~std::uint64_t(0) - 63;
    bool moved = false;
    for (unsigned i = 0; i < header.e_phnum && !moved; ++i) {
        const qsizetype at = qsizetype(header.e_phoff + i * sizeof(Elf64_Phdr));
        Elf64_Phdr segment;
        std::memcpy(&segment, bytes.constData() + at, sizeof segment);
        // Finds the PT_LOAD segment whose virtual range holds the mark's address. Without this,
        // the segment and the section header would disagree, and the tool would not get as far as
        // the bounds check.
        if (segment.p_type != PT_LOAD || mark.sh_addr < segment.p_vaddr
            || mark.sh_addr - segment.p_vaddr >= segment.p_filesz)
            continue;
        // Makes p_offset + (sh_addr - p_vaddr) equal top. A mark 0x200 bytes into its segment
        // gives a p_offset of top - 0x200.
        segment.p_offset = top - (mark.sh_addr - segment.p_vaddr);
        std::memcpy(bytes.data() + at, &segment, sizeof segment);
        moved = true;
    }
    QVERIFY(moved);
    mark.sh_offset = top;
    std::memcpy(bytes.data() + headerAt, &mark, sizeof mark);
    const QString program = path(u"mark-at-the-top"_s);
    QVERIFY(putFile(program, bytes));

    const QString output = path(u"mark-at-the-top-game"_s);
    const TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), output, program);
    QCOMPARE(packed.exitCode, 1);
    QVERIFY2(packed.err.contains(program + u": the ELF image is cut short (its headers point past the end of the file)"_s),
             qPrintable(packed.err));
    QVERIFY(!QFileInfo::exists(output));
}

void TestPacking::packedMarkPointingPastTheEndIsDamaged_data()
{
    // The quest's offset in the mark, counted down from 2^64; its length,
    // when the row gives one, counted on from the file's size.
    QTest::addColumn<quint64>("belowTop");
    // -1 leaves in place the length pack wrote.
    QTest::addColumn<qint64>("overFile");
    QTest::addRow("an offset whose sum with the length wraps round") << quint64(50) << qint64(-1);
    // An offset of 2^64 - 100 plus a length of the file's size + 100 is exactly the file's size
    // modulo 2^64.
    QTest::addRow("an offset and a length whose sum wraps round to the file's size") << quint64(100) << qint64(100);
}

void TestPacking::packedMarkPointingPastTheEndIsDamaged()
{
    QFETCH(quint64, belowTop);
    QFETCH(qint64, overFile);
    const QString program = packedProbe(u"mark-past-the-end-%1"_s.arg(belowTop));
    QVERIFY(!program.isEmpty());
    QByteArray bytes = fileBytes(program);
    const qsizetype mark = packedMark(bytes);
    QVERIFY(mark > 0);
    // Unsigned subtraction gives 2^64 - belowTop, written over the offset field at mark + 24.
    const quint64 offset = quint64(0) - belowTop;
    std::memcpy(bytes.data() + mark + 24, &offset, sizeof offset);
    if (overFile >= 0) {
        const quint64 length = quint64(bytes.size()) + quint64(overFile);
        std::memcpy(bytes.data() + mark + 32, &length, sizeof length);
    }
    QVERIFY(putFile(program, bytes));
    // The expected reason uses whatever length the mark now holds, whether pack wrote it or the
    // row replaced it.
    quint64 length = 0;
    std::memcpy(&length, bytes.constData() + mark + 32, sizeof length);
    const QString reason = u"damaged (cut short: 0 of its %1 bytes are there)"_s.arg(length);

    const TRun checked = run(QStringLiteral(OSRIC_QUEST_TOOL), {u"check"_s, program});
    QCOMPARE(checked.exitCode, 1);
    QVERIFY2(checked.out.contains(reason), qPrintable(checked.out));
    // check reports damage as a finding on standard output, not as an error on standard error.
    QVERIFY2(checked.err.isEmpty(), qPrintable(checked.err));
    // The packed program itself must refuse the same mark, with the same reason.
    const TRun started = run(program, {});
    QCOMPARE(started.exitCode, 1);
    QVERIFY2(started.out.contains(reason), qPrintable(started.out));
}

void TestPacking::secondMarkSectionIsDamage_data()
{
    QTest::addColumn<bool>("packed");
    QTest::addRow("an unpacked game") << false;
    QTest::addRow("a packed game") << true;
}

// The header of .comment, which nothing loads, replaced by a copy of the
// mark's: which of two a reader takes would be a guess, so each refuses.
void TestPacking::secondMarkSectionIsDamage()
{
    QFETCH(bool, packed);
    const QString program = path(u"two-marks-%1"_s.arg(packed));
    // A packed row copies a packed probe, so both an unpacked and a packed program get the second
    // header.
    QVERIFY(QFile::copy(packed ? packedProbe(u"two-marks-source"_s) : QStringLiteral(OSRIC_STARTUP_PROBE), program));
    QByteArray bytes = fileBytes(program);
    const qsizetype mark = markSectionHeader(bytes);
    const qsizetype comment = sectionHeader(bytes, ".comment");
    QVERIFY(mark > 0 && comment > 0);
    // Overwrites .comment's 64-byte header with the mark's, name offset included, so two headers
    // now name .osricvantle_pack.
    bytes.replace(comment, sizeof(Elf64_Shdr), bytes.mid(mark, sizeof(Elf64_Shdr)));
    QVERIFY(putFile(program, bytes));
    const QString reason = program + u": it has 2 .osricvantle_pack sections, where a game has one"_s;

    // check, play, a repack and the program itself must each refuse, each giving the same count of
    // sections.
    const TRun checked = run(QStringLiteral(OSRIC_QUEST_TOOL), {u"check"_s, program});
    QCOMPARE(checked.exitCode, 1);
    QVERIFY2(checked.out.contains(reason) && checked.out.count(u'\n') < 5, qPrintable(checked.out.left(2000)));
    const TRun played = run(QStringLiteral(OSRIC_QUEST_TOOL), {u"play"_s, program});
    QCOMPARE(played.exitCode, 1);
    QVERIFY2(played.err.contains(reason), qPrintable(played.err));
    const QString output = path(u"two-marks-repacked-%1"_s.arg(packed));
    const TRun repacked = pack(QFINDTESTDATA("data/second-game.xml"), output, program);
    QCOMPARE(repacked.exitCode, 1);
    QVERIFY2(repacked.err.contains(reason), qPrintable(repacked.err));
    QVERIFY(!QFileInfo::exists(output));

    const TRun started = run(program, {});
    QCOMPARE(started.exitCode, 1);
    QVERIFY2(started.out.startsWith(u"BOX|Application Error|Exception EPackedQuestError in module "_s),
             qPrintable(started.out));
    QVERIFY2(started.out.contains(u"damaged (it has 2 .osricvantle_pack sections"_s)
                 && started.out.contains(u"ask the organiser for a new copy"_s),
             qPrintable(started.out));
    QVERIFY2(!started.out.contains(u"WINDOW|"_s), qPrintable(started.out));
}

void TestPacking::packedQuestIsReadAsTheGameReadsIt_data()
{
    // Bytes put in place of the packed quest, with the mark's length and
    // SHA-256 made to match: only the resource form is what the game reads.
    QTest::addColumn<QByteArray>("quest");
    QTest::addRow("the quest's UTF-8 XML") << fileBytes(QFINDTESTDATA("data/first-game.xml"));
    QTest::addRow("a quest of ASCII XML")
        << QByteArray("<quests><quest><question>Q</question><answers><answer value=\"a\"/></answers></quest></quests>");
}

void TestPacking::packedQuestIsReadAsTheGameReadsIt()
{
    QFETCH(QByteArray, quest);
    const QString program = packedProbe(u"raw-xml-%1"_s.arg(quest.size()));
    QVERIFY(!program.isEmpty());
    QByteArray bytes = fileBytes(program);
    const qsizetype mark = packedMark(bytes);
    QVERIFY(mark > 0);
    quint64 offset = 0;
    std::memcpy(&offset, bytes.constData() + mark + 24, sizeof offset);
    // Cuts the file at the quest's offset from the mark, removing what pack appended, and puts the
    // row's bytes there instead.
    bytes.truncate(qsizetype(offset));
    bytes += quest;
    const quint64 length = quint64(quest.size());
    // The length and digest are rewritten so the mark agrees with the new bytes. The only thing
    // left to fail is the form the bytes are in.
    std::memcpy(bytes.data() + mark + 32, &length, sizeof length);
    const QByteArray digest = QCryptographicHash::hash(quest, QCryptographicHash::Sha256);
    std::memcpy(bytes.data() + mark + 40, digest.constData(), 32);
    QVERIFY(putFile(program, bytes));

    // The game refuses the quest it reads...
    const TRun started = run(program, {});
    QCOMPARE(started.exitCode, 1);
    QVERIFY2(started.out.startsWith(u"BOX|Application Error|Exception EXmlParseError in module "_s),
             qPrintable(started.out));
    // ...and the tool reads the same text and finds it faulty.
    const TRun checked = run(QStringLiteral(OSRIC_QUEST_TOOL), {u"check"_s, program});
    QCOMPARE(checked.exitCode, 1);
    QVERIFY2(checked.out.startsWith(u"%1: read as the quest packed into %1, "_s.arg(program)), qPrintable(checked.out));
    QVERIFY2(checked.out.contains(u": error: "_s), qPrintable(checked.out));
    QProcess play;
    play.start(QStringLiteral(OSRIC_QUEST_TOOL), {u"play"_s, program});
    // Answers from the first quest and the ASCII one. They must not lead to a transcript, since
    // the quest is refused before any question.
    play.write("сосулька\nёлка\na\n");
    play.closeWriteChannel();
    QVERIFY(play.waitForFinished(20000));
    QCOMPARE(play.exitCode(), 1);
    QVERIFY(!play.readAllStandardOutput().contains("Первая игра"));
}

void TestPacking::gameStartedThroughTheLoaderSaysItCannotReadItself_data()
{
    QTest::addColumn<bool>("packed");
    QTest::addRow("a packed game refuses, saying it cannot read itself") << true;
    QTest::addRow("an unpacked game opens with its built-in quest") << false;
}

void TestPacking::gameStartedThroughTheLoaderSaysItCannotReadItself()
{
    QFETCH(bool, packed);
    const QString loader = interpreterOf(fileBytes(QStringLiteral(OSRIC_STARTUP_PROBE)));
    // A program without a runnable PT_INTERP loader cannot be started through one, so the test is
    // skipped.
    if (loader.isEmpty() || !QFileInfo(loader).isExecutable())
        QSKIP("the probe names no dynamic loader that can be run");
    const QString program = packed ? packedProbe(u"through-the-loader"_s) : QStringLiteral(OSRIC_STARTUP_PROBE);
    QVERIFY(!program.isEmpty());

    // The loader starts the program named in its arguments, so the running process's own
    // executable is the loader, not the game.
    const TRun started = run(loader, {program});
    if (!packed) {
        QCOMPARE(started.exitCode, 0);
        QVERIFY2(started.out.startsWith(u"WINDOW|"_s), qPrintable(started.out + started.err));
        return;
    }
    QCOMPARE(started.exitCode, 1);
    QVERIFY2(started.out.startsWith(u"BOX|Application Error|Exception EPackedQuestError in module "_s),
             qPrintable(started.out));
    // The game is named, and the reason is that it could not read itself.
    QVERIFY2(started.out.contains(QFileInfo(program).canonicalFilePath()
                                  + u": cannot read the quest packed into this program: it was started through "_s),
             qPrintable(started.out));
    // Not being able to read itself must not be reported as damage.
    QVERIFY2(!started.out.contains(u"damaged"_s) && !started.out.contains(u"cut short"_s), qPrintable(started.out));
}

void TestPacking::outputThatIsTheQuestOrTheProgramIsRefused_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("reason");
    QTest::addRow("-o the quest itself") << u"quest.xml"_s << u"is the quest"_s;
    QTest::addRow("-o a symbolic link to the quest") << u"link-to-quest"_s << u"is the quest"_s;
    QTest::addRow("-o a hard link to the quest") << u"hard-link-to-quest"_s << u"is the quest"_s;
    // Resolved from the folder, this gives <FDir>/same/../same/quest.xml, the quest by a longer
    // path.
    QTest::addRow("-o the quest by another path") << u"../same/quest.xml"_s << u"is the quest"_s;
    QTest::addRow("-o the program itself") << u"program"_s << u"is the program"_s;
    QTest::addRow("-o a symbolic link to the program") << u"link-to-program"_s << u"is the program"_s;
}

void TestPacking::outputThatIsTheQuestOrTheProgramIsRefused()
{
    QFETCH(QString, output);
    QFETCH(QString, reason);
    const QDir folder(path(u"same"_s));
    QVERIFY(QDir().mkpath(folder.path()));
    const QString quest = folder.filePath(u"quest.xml"_s);
    const QString program = folder.filePath(u"program"_s);
    const QByteArray questBytes = fileBytes(QFINDTESTDATA("data/first-game.xml"));
    const QByteArray programBytes = fileBytes(QStringLiteral(OSRIC_STARTUP_PROBE));
    QVERIFY(putFile(quest, questBytes));
    QVERIFY(putFile(program, programBytes));
    // Every row reuses the same folder, and creating a link fails where the name already exists,
    // so the old links are removed first.
    QFile::remove(folder.filePath(u"link-to-quest"_s));
    QFile::remove(folder.filePath(u"hard-link-to-quest"_s));
    QFile::remove(folder.filePath(u"link-to-program"_s));
    // A relative symbolic link, resolved against the folder where it is made.
    QVERIFY(QFile::link(u"quest.xml"_s, folder.filePath(u"link-to-quest"_s)));
    QCOMPARE(::link(QFile::encodeName(quest).constData(),
                    QFile::encodeName(folder.filePath(u"hard-link-to-quest"_s)).constData()), 0);
    QVERIFY(QFile::link(u"program"_s, folder.filePath(u"link-to-program"_s)));

    const TRun packed = pack(quest, folder.filePath(output), program);
    QCOMPARE(packed.exitCode, 1);
    // Every row must report "the same file" along with which input the output is.
    QVERIFY2(packed.err.contains(reason) && packed.err.contains(u"the same file"_s), qPrintable(packed.err));
    // Neither input may be changed, even by a partial write.
    QCOMPARE(fileBytes(quest), questBytes);
    QCOMPARE(fileBytes(program), programBytes);
    // No hidden or ordinary file whose name contains ".X" may be left in the folder.
    QCOMPARE(QDir(folder).entryList(QDir::Hidden | QDir::Files).filter(u".X"_s), QStringList());
}

void TestPacking::programThatIsNotARegularFileIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("reason");
    // Opening a FIFO for reading waits for a writer, and /dev/zero never ends, so both would hang
    // a reader that does not check the file's kind.
    QTest::addRow("a FIFO without a writer") << u"fifo"_s << u"not a regular file"_s;
    QTest::addRow("a device of endless zeros") << u"/dev/zero"_s << u"not a regular file"_s;
    QTest::addRow("a folder") << u"folder"_s << u"Is a directory"_s;
}

void TestPacking::programThatIsNotARegularFileIsRefusedAtOnce()
{
    QFETCH(QString, program);
    QFETCH(QString, reason);
    if (program == u"fifo"_s) {
        program = path(u"program-fifo"_s);
        // A FIFO from an earlier run would make mkfifo fail.
        QFile::remove(program);
        QCOMPARE(::mkfifo(QFile::encodeName(program).constData(), 0600), 0);
    } else if (program == u"folder"_s) {
        program = path(u"program-folder"_s);
        QVERIFY(QDir().mkpath(program));
    }
    const QString output = path(u"from-not-a-file"_s);
    QProcess tool;
    tool.start(QStringLiteral(OSRIC_QUEST_TOOL),
               {u"pack"_s, QFINDTESTDATA("data/first-game.xml"), u"-o"_s, output, u"--program"_s, program});
    // Waits 20 seconds, then kills the tool so that a hung pack does not outlive the test.
    const bool finished = tool.waitForFinished(20000);
    if (!finished) {
        tool.kill();
        tool.waitForFinished();
    }
    QVERIFY2(finished, "pack waited for the program to be written");
    QCOMPARE(tool.exitCode(), 1);
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    // The message names the program after "cannot read the program", followed by the row's reason.
    QVERIFY2(err.contains(u"cannot read the program "_s + program + u": "_s + reason), qPrintable(err));
    QVERIFY(!QFileInfo::exists(output));
}

void TestPacking::interruptedPackLeavesNoTemporaryFile_data()
{
    QTest::addColumn<int>("signal");
    QTest::addRow("SIGINT, as Ctrl+C sends") << SIGINT;
    QTest::addRow("SIGTERM") << SIGTERM;
    QTest::addRow("SIGHUP, as a closed terminal sends") << SIGHUP;
}

void TestPacking::interruptedPackLeavesNoTemporaryFile()
{
    QFETCH(int, signal);
    const QDir folder(path(u"interrupted-%1"_s.arg(signal)));
    QVERIFY(QDir().mkpath(folder.path()));
    // A large quest keeps the temporary file there long enough to be seen.
    const QString quest = path(u"large-quest.xml"_s);
    if (!QFileInfo::exists(quest))
        QVERIFY(putFile(quest, questOfSize(12 * 1024 * 1024)));
    const QString output = folder.filePath(u"game"_s);
    const QByteArray older = "an older game";
    QVERIFY(putFile(output, older));

    bool caught = false;
    // Up to 10 attempts, since on a fast machine pack may finish before the temporary file is
    // seen.
    for (int attempt = 0; attempt < 10 && !caught; ++attempt) {
        QProcess tool;
        // Whatever the test inherited (SIGHUP ignored under nohup), the tool
        // starts as from a terminal.
        tool.setChildProcessModifier([] {
            for (const int ending : {SIGINT, SIGTERM, SIGHUP})
                ::signal(ending, SIG_DFL);
        });
        tool.start(QStringLiteral(OSRIC_QUEST_TOOL),
                   {u"pack"_s, quest, u"-o"_s, output, u"--program"_s, QStringLiteral(OSRIC_STARTUP_PROBE)});
        QVERIFY(tool.waitForStarted());
        // The signal goes as soon as the temporary file is there.
        while (tool.state() == QProcess::Running && !caught) {
            // Polls for a file whose name contains ".game." in the output's folder. The output
            // itself, "game", does not match that.
            if (!QDir(folder).entryList(QDir::Hidden | QDir::Files).filter(u".game."_s).isEmpty()) {
                ::kill(pid_t(tool.processId()), signal);
                caught = true;
            }
        }
        tool.waitForFinished(60000);
        if (caught) {
            // Killed by the signal, as the shell expects of an interrupted program.
            QCOMPARE(tool.exitStatus(), QProcess::CrashExit);
        }
    }
    if (!caught)
        QSKIP("the temporary file was never seen: each pack was quicker than the test");
    // Only the older game may remain, with its original bytes, and no temporary file.
    QCOMPARE(QDir(folder).entryList(QDir::Hidden | QDir::Files), QStringList{u"game"_s});
    QCOMPARE(fileBytes(output), older);
}

void TestPacking::everyQuestThatChecksCleanPacks_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("fits");
    QTest::addRow("a quest of 12,260,357 bytes") << qsizetype(12260357) << true;
    // 16 MiB is 16,777,216 bytes, the largest size accepted. One byte more is refused.
    QTest::addRow("a quest of exactly 16 MiB") << qsizetype(16 * 1024 * 1024) << true;
    QTest::addRow("a quest of 16 MiB and 1 byte") << qsizetype(16 * 1024 * 1024 + 1) << false;
}

void TestPacking::everyQuestThatChecksCleanPacks()
{
    QFETCH(qsizetype, size);
    QFETCH(bool, fits);
    const QString quest = path(u"quest-of-%1.xml"_s.arg(size));
    // Latin letters: the resource form of such a quest is a third larger than it.
    QVERIFY(putFile(quest, questOfSize(size, true)));
    // questOfSize pads to the exact size, so the row's number is the file's size.
    QCOMPARE(QFileInfo(quest).size(), size);
    const QString output = path(u"game-of-%1"_s.arg(size));

    const TRun checked = run(QStringLiteral(OSRIC_QUEST_TOOL), {u"check"_s, quest});
    const TRun packed = pack(quest, output, QStringLiteral(OSRIC_STARTUP_PROBE));
    QCOMPARE(checked.exitCode, fits ? 0 : 1);
    QCOMPARE(packed.exitCode, fits ? 0 : 1);
    QCOMPARE(QFileInfo::exists(output), fits);
    if (!fits) {
        // One bound, named after the quest, the same words from both commands.
        const QString reason = quest + u" is larger than 16 MiB, too large for a quest"_s;
        QVERIFY2(checked.err.contains(reason), qPrintable(checked.err));
        QVERIFY2(packed.err.contains(reason), qPrintable(packed.err));
        // The size limit is about the quest, so the message must not name the program.
        QVERIFY2(!packed.err.contains(QStringLiteral(OSRIC_STARTUP_PROBE)), qPrintable(packed.err));
    }
    // Removed straight away, since each quest is over 12 MiB.
    QFile::remove(quest);
    QFile::remove(output);
}

void TestPacking::namesAreOpenedAsGivenAndShownEscaped_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown");
    // $1 the quest, $2 the probe, $3 the test's folder.
    QTest::addRow("a program whose name is not UTF-8 is found")
        << u"p=\"$3/prog$(printf '\\377')\"; cp \"$2\" \"$p\" && \"$0\" pack \"$1\" -o \"$3/from-ff\" "
           "--program \"$p\"; s=$?; rm -f \"$p\"; exit $s"_s
        << 0 << QString();
    QTest::addRow("a missing program whose name is not UTF-8 is shown escaped")
        << u"exec \"$0\" pack \"$1\" -o \"$3/from-missing\" --program \"$3/none$(printf '\\377')\""_s << 1
        << u"cannot read the program '%1/none\\xFF': No such file or directory"_s;
    QTest::addRow("an output with a line feed in its name is shown on one line")
        << u"exec \"$0\" pack \"$1\" -o \"$3/no such\nfolder/game\" --program \"$2\""_s << 1
        << u"cannot write '%1/no such\\nfolder/game': No such file or directory"_s;
    QTest::addRow("a program with a line feed in its name is shown on one line")
        << u"exec \"$0\" pack \"$1\" -o \"$3/from-lf\" --program \"$3/no\nprogram\""_s << 1
        << u"cannot read the program '%1/no\\nprogram': No such file or directory"_s;
}

void TestPacking::namesAreOpenedAsGivenAndShownEscaped()
{
    QFETCH(QString, script);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    // These three become $1, $2 and $3 in the script, in that order.
    const TRun packed = runShell(script, {QFINDTESTDATA("data/first-game.xml"), QStringLiteral(OSRIC_STARTUP_PROBE),
                                          FDir.path()});
    QCOMPARE(packed.exitCode, exitCode);
    if (!shown.isEmpty()) {
        // The whole message must be one line, so escaped line feeds must not break it.
        QCOMPARE(packed.err.count(u'\n'), 1);
        QVERIFY2(packed.err.contains(shown.arg(FDir.path())), qPrintable(packed.err));
    }
}

void TestPacking::wroteLineNamesTheSystemAndThePackedQuestsSize_data()
{
    QTest::addColumn<bool>("fromAGame");
    QTest::addRow("a quest file") << false;
    QTest::addRow("the quest of a packed game, not the game's size") << true;
}

void TestPacking::wroteLineNamesTheSystemAndThePackedQuestsSize()
{
    QFETCH(bool, fromAGame);
    QString quest = QFINDTESTDATA("data/first-game.xml");
    if (fromAGame) {
        // The quest input is itself a packed game, so pack reads the quest out of it.
        quest = packedProbe(u"quest-from-a-game"_s);
        QVERIFY(!quest.isEmpty());
    }
    const QString game = path(u"wrote-from-%1"_s.arg(fromAGame ? u"game"_s : u"file"_s));
    const TRun packed = pack(quest, game, QStringLiteral(OSRIC_STARTUP_PROBE));
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
    const qsizetype size = packedQuestSize(game, QStringLiteral(OSRIC_STARTUP_PROBE));
    // Under 4096 bytes, so the number counts the quest, not the game it was read from.
    QVERIFY(size > 0 && size < 4096);
    // The output ends in '\n', so part -2 is the last line.
    QCOMPARE(packed.out.section(u'\n', -2, -2),
             u"wrote %1: a game for Linux with the quest %2 (3 entries, %3 bytes)"_s.arg(game, quest).arg(size));
}

void TestPacking::packWarnsOfAProgramThatNeedsQt_data()
{
    // The probe's bytes with one text replaced by another of its length.
    QTest::addColumn<QByteArray>("replaced");
    QTest::addColumn<QByteArray>("by");
    QTest::addColumn<QString>("shown");
    QTest::addRow("a program built on Debian's Qt") << QByteArray() << QByteArray() << QString();
    // Every "libQt6" becomes "libXt6", the same length, so no library name starts with libQt6 any
    // longer.
    QTest::addRow("a program that loads no Qt library") << QByteArray("libQt6") << QByteArray("libXt6") << QString();
    // One letter of the name becomes a line feed, keeping the length, so the warning must print
    // the name escaped.
    QTest::addRow("a library name with a line feed is shown on one line")
        << QByteArray("libQt6Core.so.6") << QByteArray("libQt6Co\ne.so.6") << u"'libQt6Co\\ne.so.6'"_s;
}

void TestPacking::packWarnsOfAProgramThatNeedsQt()
{
    QFETCH(QByteArray, replaced);
    QFETCH(QByteArray, by);
    QFETCH(QString, shown);
    // The libraries as binutils reads them.
    const TRun dynamic = run(u"readelf"_s, {u"-d"_s, QStringLiteral(OSRIC_STARTUP_PROBE)});
    if (dynamic.exitCode != 0)
        QSKIP("readelf cannot be run");
    QStringList qt;
    // Collects each NEEDED library whose name starts with libQt6, as readelf prints it, to compare
    // with pack's list.
    const QRegularExpression needed(u"\\(NEEDED\\)\\s+Shared library: \\[(libQt6[^\\]]*)\\]"_s);
    for (auto match = needed.globalMatch(dynamic.out); match.hasNext();)
        qt << match.next().captured(1);
    QVERIFY2(qt.contains(u"libQt6Core.so.6"_s), qPrintable(dynamic.out));

    QString program = QStringLiteral(OSRIC_STARTUP_PROBE);
    if (!replaced.isEmpty()) {
        // The hex of the replacement text keeps each row's files apart. The first row, with
        // nothing replaced, gets an empty suffix.
        program = path(u"replaced-%1-probe"_s.arg(QString::fromLatin1(by.toHex())));
        QVERIFY(putFile(program, fileBytes(QStringLiteral(OSRIC_STARTUP_PROBE)).replace(replaced, by)));
        if (!shown.isEmpty())
            qt.replaceInStrings(QString::fromLatin1(replaced), shown);
        else
            qt.clear();
    }
    const QString game = path(u"needs-qt-%1"_s.arg(QString::fromLatin1(by.toHex())));
    const TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), game, program);
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
    const QStringList lines = packed.out.split(u'\n', Qt::SkipEmptyParts);
    const QStringList warnings = lines.filter(kNeedsQt);
    if (qt.isEmpty()) {
        QVERIFY2(warnings.isEmpty(), qPrintable(packed.out));
        return;
    }
    QCOMPARE(warnings.size(), 1);
    const QRegularExpressionMatch match = kNeedsQt.match(warnings.first());
    QCOMPARE(match.captured(1), program);
    QCOMPARE(match.captured(2), qt.join(u", "_s));
    // Just before the line that says what was written.
    QCOMPARE(lines.indexOf(warnings.first()), lines.size() - 2);
}

void TestPacking::linuxGameNamedAsAWindowsProgramIsRefused_data()
{
    QTest::addColumn<QString>("output");
    QTest::addRow("a name ending in .exe") << u"game.exe"_s;
    QTest::addRow("a name ending in .EXE") << u"GAME.EXE"_s;
    QTest::addRow("a Russian name ending in .Exe") << u"игра.Exe"_s;
}

void TestPacking::linuxGameNamedAsAWindowsProgramIsRefused()
{
    QFETCH(QString, output);
    const QString target = path(output);
    const TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), target, QStringLiteral(OSRIC_STARTUP_PROBE));
    QCOMPARE(packed.exitCode, 1);
    // An exact compare of the whole message: the tool's file name, "pack", the program, and the
    // rejected output.
    QCOMPARE(packed.err, u"%1: pack: %2 is a game for Linux, but %3 ends in .exe, the name of a Windows program: "
                         "players on Windows could not start it; name the output without .exe, or pack the Windows "
                         "game (--program PATH)\n"_s.arg(QStringLiteral(OSRIC_QUEST_TOOL).section(u'/', -1),
                                                          QStringLiteral(OSRIC_STARTUP_PROBE), target));
    QVERIFY(!QFileInfo::exists(target));
}

void TestPacking::fileThatStartsAsAProgramIsJudgedAsOne_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    const QString game = packedProbe(u"to-be-damaged"_s);
    QVERIFY(!game.isEmpty());
    const QByteArray bytes = fileBytes(game);
    QVERIFY(bytes.size() > 1000000);
    // Returns an empty name when the write fails, which the test then stops at.
    const auto damaged = [this](const QString &name, const QByteArray &damage) {
        const QString file = path(name);
        return putFile(file, damage) ? file : QString();
    };

    QTest::addRow("a packed game cut to its first 500000 bytes")
        << damaged(u"head-500000"_s, bytes.left(500000)) << u"the ELF image is cut short"_s;
    Elf64_Ehdr header;
    std::memcpy(&header, bytes.constData(), sizeof header);
    QByteArray moved = bytes;
    // Moves the section headers 4096 bytes past the end of the file.
    header.e_shoff = bytes.size() + 4096;
    std::memcpy(moved.data(), &header, sizeof header);
    QTest::addRow("a packed game whose section headers point past its end")
        << damaged(u"sections-past-the-end"_s, moved) << u"the ELF image is cut short"_s;
    QByteArray otherClass = bytes;
    // The class byte is made 32-bit, so the ELF header no longer matches this machine.
    otherClass[EI_CLASS] = char(ELFCLASS32);
    QTest::addRow("a packed game whose class byte is damaged")
        << damaged(u"other-class"_s, otherClass) << u"an ELF file for another kind of machine"_s;
    QTest::addRow("a program that is not a game") << QStringLiteral(OSRIC_QUEST_TOOL)
                                                  << u"not an Osric Vantle program"_s;
    QByteArray dos("MZ", 2);
    // "MZ" and 0x3a zero bytes reach offset 0x3c, where the PE header's offset is kept. It says
    // 0x40, but 'x' bytes stand at 0x40 instead of a PE signature.
    dos += QByteArray(0x3a, '\0') + QByteArray("\x40\0\0\0", 4) + QByteArray(64, 'x');
    QTest::addRow("an MZ file without a PE header")
        << damaged(u"dos-program"_s, dos) << u"not a program (an MZ file without a PE header)"_s;
    QTest::addRow("an MZ file cut within its first header")
        << damaged(u"mz-cut"_s, QByteArray("MZ\x90\0\3\0", 6)) << u"the PE image is cut short"_s;
}

void TestPacking::fileThatStartsAsAProgramIsJudgedAsOne()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QVERIFY(!file.isEmpty());
    // One finding with the reason, never the file's bytes read as XML.
    const TRun checked = run(QStringLiteral(OSRIC_QUEST_TOOL), {u"check"_s, file});
    QCOMPARE(checked.exitCode, 1);
    const QStringList lines = checked.out.split(u'\n', Qt::SkipEmptyParts);
    // Exactly two lines: the finding and the summary.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.first().startsWith(u"%1: error: %1: %2"_s.arg(file, reason)), qPrintable(checked.out));
    QCOMPARE(lines.last(), u"checked 1 file: 1 error, 0 warnings, 0 notes"_s);
    QCOMPARE(checked.err, QString());

    const TRun played = run(QStringLiteral(OSRIC_QUEST_TOOL), {u"play"_s, file});
    QCOMPARE(played.exitCode, 1);
    // play prints nothing on standard output and gives exactly one line on standard error.
    QCOMPARE(played.out, QString());
    QCOMPARE(played.err.count(u'\n'), 1);
    QVERIFY2(played.err.contains(u"play: %1: %2"_s.arg(file, reason)), qPrintable(played.err));
}

void TestPacking::ignoredSignalStaysIgnoredDuringPack_data()
{
    QTest::addColumn<int>("signal");
    QTest::addRow("SIGHUP, ignored under nohup") << SIGHUP;
    QTest::addRow("SIGINT, ignored for a background job") << SIGINT;
}

void TestPacking::ignoredSignalStaysIgnoredDuringPack()
{
    QFETCH(int, signal);
    const QDir folder(path(u"ignoring-%1"_s.arg(signal)));
    QVERIFY(QDir().mkpath(folder.path()));
    const QString quest = path(u"large-quest.xml"_s);
    if (!QFileInfo::exists(quest))
        QVERIFY(putFile(quest, questOfSize(12 * 1024 * 1024)));
    const QString output = folder.filePath(u"game"_s);

    // The child modifier reads the signal from this static.
    static int ignored = 0;
    ignored = signal;
    bool sent = false;
    for (int attempt = 0; attempt < 10 && !sent; ++attempt) {
        // Removes the output from an earlier attempt, so a file left behind cannot pass the final
        // check.
        QFile::remove(output);
        QProcess tool;
        // Ignored by whoever started the tool, as nohup and sh do.
        tool.setChildProcessModifier([] { ::signal(ignored, SIG_IGN); });
        tool.start(QStringLiteral(OSRIC_QUEST_TOOL),
                   {u"pack"_s, quest, u"-o"_s, output, u"--program"_s, QStringLiteral(OSRIC_STARTUP_PROBE)});
        QVERIFY(tool.waitForStarted());
        while (tool.state() == QProcess::Running && !sent) {
            if (!QDir(folder).entryList(QDir::Hidden | QDir::Files).filter(u".game."_s).isEmpty()) {
                ::kill(pid_t(tool.processId()), signal);
                sent = true;
            }
        }
        QVERIFY(tool.waitForFinished(60000));
        if (sent) {
            // The signal arrives while ignored, so pack must finish normally with exit code 0.
            QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
            QCOMPARE(tool.exitCode(), 0);
        }
    }
    if (!sent)
        QSKIP("the temporary file was never seen: each pack was quicker than the test");
    QCOMPARE(QDir(folder).entryList(QDir::Hidden | QDir::Files), QStringList{u"game"_s});
    // The finished game must check clean, proving that the output was completed and not abandoned.
    QCOMPARE(run(QStringLiteral(OSRIC_QUEST_TOOL), {u"check"_s, output}).exitCode, 0);
}

QTEST_GUILESS_MAIN(TestPacking)
#include "tst_packing.moc"
