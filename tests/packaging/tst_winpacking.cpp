// `osricvantle-quest pack` making Windows games on Linux: quests packed into
// copies of the Windows game and its start-up probe, their PE layout, the
// damage that pack and check refuse, and the probe started under Wine.
#include "FileBytes.h"
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

using TRun = TProgramRun;

// Wine's first start of a prefix takes long.
TRun run(const QString &program, const QStringList &arguments)
{
    // Every run in this file, the tool's included, is allowed 180 seconds, because Wine's first
    // start of a prefix is slow.
    return runProgram(program, arguments, 180000);
}


TRun tool(const QStringList &arguments)
{
    // The Linux tool, run with the given arguments and the same time limit as the Wine runs.
    return run(QStringLiteral(OSRIC_QUEST_TOOL), arguments);
}

TRun pack(const QString &quest, const QString &output, const QString &program)
{
    // Packs quest into a copy of program written to output; program may itself be a game that is
    // already packed.
    return tool({u"pack"_s, quest, u"-o"_s, output, u"--program"_s, program});
}

// A Windows program under Wine, offscreen, in the prefix of this build.
TRun underWine(const QString &program)
{
    // The Wine runner is given this build's prefix first, then the Windows program to start.
    return run(QStringLiteral(OSRIC_WINE_RUN), {QStringLiteral(OSRIC_WINE_PREFIX), program});
}

const QString kFirstGameOpening = u"Osric Vantle - Первая игра. Что растёт корнями вверх?"_s;
const QString kSecondGameOpening = u"Osric Vantle - Вторая игра. Сидит дед, во сто шуб одет. Кто он?"_s;

// The fields of one PE section header that the tests read or alter; a header of -1 means no
// section was found.
struct TPeSection
{
    qsizetype header = -1;  // where its 40-byte header stands
    // SizeOfRawData, read from the header at +16.
    quint32 rawSize = 0;
    // PointerToRawData, read from the header at +20.
    quint32 rawOffset = 0;
};

quint32 word32(const QByteArray &bytes, qsizetype at)
{
    // Bytes are copied in host order; a read that would pass either end of the array gives 0, so
    // an offset taken from a damaged header yields zeros rather than reading out of bounds.
    quint32 value = 0;
    if (at >= 0 && at + 4 <= bytes.size())
        std::memcpy(&value, bytes.constData() + at, 4);
    return value;
}

quint16 word16(const QByteArray &bytes, qsizetype at)
{
    // As word32, for two bytes.
    quint16 value = 0;
    if (at >= 0 && at + 2 <= bytes.size())
        std::memcpy(&value, bytes.constData() + at, 2);
    return value;
}

// The PE sections, read as the loader reads them.
QList<std::pair<QByteArray, TPeSection>> peSections(const QByteArray &bytes)
{
    QList<std::pair<QByteArray, TPeSection>> sections;
    // The PE header's offset stands at 0x3c; without "MZ" at the start and "PE\0\0" at that
    // offset, the list comes back empty.
    const qsizetype pe = word32(bytes, 0x3c);
    if (!bytes.startsWith("MZ") || bytes.mid(pe, 4) != QByteArray("PE\0\0", 4))
        return sections;
    // NumberOfSections stands at pe + 6; the section table follows the 4-byte signature and
    // 20-byte file header, then SizeOfOptionalHeader bytes, read at pe + 20.
    const quint16 count = word16(bytes, pe + 6);
    const qsizetype table = pe + 24 + word16(bytes, pe + 20);
    for (quint16 i = 0; i < count; ++i) {
        // Each section header takes 40 bytes.
        const qsizetype at = table + i * 40;
        TPeSection section{at, word32(bytes, at + 16), word32(bytes, at + 20)};
        // Names are 8 bytes padded with NULs; dropping the NULs turns ".ovpack\0" into ".ovpack".
        sections.append({bytes.mid(at, 8).replace('\0', QByteArray()), section});
    }
    return sections;
}

TPeSection packSection(const QByteArray &bytes)
{
    // The first section named .ovpack; with none, the default section, whose header is -1.
    for (const auto &[name, section] : peSections(bytes))
        if (name == ".ovpack")
            return section;
    return {};
}

// The PE checksum computed apart from the tool's: 32-bit words summed in 64
// bits, the carry folded in after each, the field zeroed in a copy, folded
// to 16 bits, plus the length.
quint32 referenceChecksum(QByteArray file)
{
    // The length is taken before any padding, so the length added at the end is the file's true
    // size.
    const qsizetype length = file.size();
    // The optional header starts at pe + 24, and its CheckSum field lies 64 bytes into it.
    const qsizetype at = word32(file, 0x3c) + 24 + 64;
    // The field is summed as zero; file is a copy taken by value, so the caller's bytes keep their
    // checksum.
    std::memset(file.data() + at, 0, 4);
    // A last partial word is summed as if filled with zeros.
    while (file.size() % 4 != 0)
        file.append('\0');
    quint64 sum = 0;
    for (qsizetype i = 0; i < file.size(); i += 4) {
        sum += word32(file, i);
        // Folding after each addition keeps the running sum near 32 bits, so it cannot overflow
        // 64.
        sum = (sum & 0xffffffff) + (sum >> 32);
    }
    sum = (sum & 0xffffffff) + (sum >> 32);
    // Folded to 16 bits, with a second carry fold: 0x1ffff becomes 0xffff + 1 = 0x10000 here, then
    // (0x10000 + 1) & 0xffff = 1 on the next line.
    sum = (sum & 0xffff) + (sum >> 16);
    sum = (sum + (sum >> 16)) & 0xffff;
    // The 16-bit sum plus the file's length: a sum of 1 for a 4096-byte file gives 0x1001.
    return quint32(sum + quint64(length));
}

quint32 storedChecksum(const QByteArray &file)
{
    // The checksum the file carries, read from the same field referenceChecksum zeroes.
    return word32(file, word32(file, 0x3c) + 24 + 64);
}

// Where the last section's bytes end: what the loader maps.
qsizetype imageEnd(const QByteArray &bytes)
{
    // The greatest raw offset plus raw size over all sections; any bytes past it lie outside what
    // the loader maps, and a file that is not PE gives 0.
    qsizetype end = 0;
    for (const auto &[name, section] : peSections(bytes))
        end = std::max<qsizetype>(end, qsizetype(section.rawOffset) + section.rawSize);
    return end;
}

} // namespace

// The slots share FDir, and each packs its own outputs there, so they do not depend on one
// another's files.
class TestWinPacking : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void packedExeIsTheGameWithTheQuestAfterItsImage_data();
    void packedExeIsTheGameWithTheQuestAfterItsImage();
    void packingAPackedExeReplacesItsQuest();
    void packedProbeShowsThePackedQuestUnderWine_data();
    void packedProbeShowsThePackedQuestUnderWine();
    void damagedExeIsRefusedAndDoesNotStart_data();
    void damagedExeIsRefusedAndDoesNotStart();
    void windowsGameNamedWithoutExeIsRefused_data();
    void windowsGameNamedWithoutExeIsRefused();
    void packedExeCarriesTheChecksumOfItsBytes_data();
    void packedExeCarriesTheChecksumOfItsBytes();
    void exeWhoseMarkWasMovedInMemoryIsRefused();

private:
    // A file name inside the test directory.
    QString path(const QString &name) const { return FDir.filePath(name); }
    // The bytes of program packed with quest, damaged as the row says.
    static QByteArray damaged(QByteArray packed, qsizetype unpackedSize, const QString &damage);

    // Holds the files the slots write, and is removed with the test object.
    QTemporaryDir FDir;
};

void TestWinPacking::initTestCase()
{
    QVERIFY(FDir.isValid());
    // Every test packs into this game or reads its layout through packSection, so a game without
    // .ovpack stops the run here.
    QVERIFY2(packSection(fileBytes(QStringLiteral(OSRIC_WINDOWS_GAME))).header > 0,
             "the Windows game has no .ovpack section");
}

void TestWinPacking::packedExeIsTheGameWithTheQuestAfterItsImage_data()
{
    QTest::addColumn<QString>("output");
    // With packageLayout, the tool runs from a copy laid out as the package lays it out and is
    // given no --program; the .EXE row checks that an upper-case extension is taken as well.
    QTest::addColumn<bool>("packageLayout");
    QTest::addRow("--program names the Windows game") << u"game.exe"_s << false;
    QTest::addRow("the Windows game the package carries, for a .exe output") << u"game.exe"_s << true;
    QTest::addRow("the Windows game the package carries, for a .EXE output") << u"GAME.EXE"_s << true;
}

void TestWinPacking::packedExeIsTheGameWithTheQuestAfterItsImage()
{
    QFETCH(QString, output);
    QFETCH(bool, packageLayout);
    const QString quest = QFINDTESTDATA("data/first-game.xml");
    const QByteArray game = fileBytes(QStringLiteral(OSRIC_WINDOWS_GAME));
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString target = root.filePath(output);

    TRun packed;
    if (packageLayout) {
        // The tool and the game where the package puts them.
        QVERIFY(QDir(root.path()).mkpath(u"bin"_s));
        QVERIFY(QDir(root.path()).mkpath(u"share/osricvantle/windows"_s));
        const QString copiedTool = root.filePath(u"bin/osricvantle-quest"_s);
        QVERIFY(QFile::copy(QStringLiteral(OSRIC_QUEST_TOOL), copiedTool));
        QVERIFY(QFile::copy(QStringLiteral(OSRIC_WINDOWS_GAME), root.filePath(u"share/osricvantle/windows/osricvantle.exe"_s)));
        packed = run(copiedTool, {u"pack"_s, quest, u"-o"_s, target});
    } else {
        packed = pack(quest, target, QStringLiteral(OSRIC_WINDOWS_GAME));
    }
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
    QVERIFY2(packed.out.contains(u"wrote %1: a game for Windows with the quest"_s.arg(target)), qPrintable(packed.out));

    // The game's image unchanged but for its checksum, the mark in its
    // .ovpack section, and the quest after the image, where the loader does
    // not map it.
    const QByteArray bytes = fileBytes(target);
    // The section is read from the unpacked game; its offsets must hold for the packed copy too,
    // since packing keeps the layout.
    const TPeSection section = packSection(game);
    QVERIFY(bytes.size() > game.size());
    // Packing adds no section.
    QCOMPARE(peSections(bytes).size(), peSections(game).size());
    // The game's mapped image ends within its file, so bytes appended past the file's old end are
    // not mapped.
    QVERIFY(imageEnd(game) <= game.size());
    const auto withoutChecksum = [](QByteArray head) {
        const qsizetype at = word32(head, 0x3c) + 24 + 64;
        return head.replace(at, 4, QByteArray(4, '\0'));
    };
    // Everything before .ovpack's raw data matches once the checksum field is zeroed in both; the
    // lambda zeroes a copy taken by value.
    QCOMPARE(withoutChecksum(bytes.left(section.rawOffset)), withoutChecksum(game.left(section.rawOffset)));
    const qsizetype afterSection = qsizetype(section.rawOffset) + section.rawSize;
    // The bytes from the end of .ovpack to the game's old end are unchanged, so the quest lies
    // only past the old end.
    QCOMPARE(bytes.mid(afterSection, game.size() - afterSection), game.mid(afterSection));
    // .ovpack's raw bytes differ, since the mark is written there.
    QVERIFY(bytes.mid(section.rawOffset, section.rawSize) != game.mid(section.rawOffset, section.rawSize));

    const TRun checked = tool({u"check"_s, target});
    QVERIFY2(checked.exitCode == 0, qPrintable(checked.out + checked.err));
    // check must read the output as a game with a packed quest.
    QVERIFY2(checked.out.startsWith(u"%1: read as the quest packed into %1, "_s.arg(target)), qPrintable(checked.out));
}

void TestWinPacking::packingAPackedExeReplacesItsQuest()
{
    const QString first = path(u"first.exe"_s);
    const QString second = path(u"second.exe"_s);
    const QString direct = path(u"second-direct.exe"_s);
    TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), first, QStringLiteral(OSRIC_WINDOWS_GAME));
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
    packed = pack(QFINDTESTDATA("data/second-game.xml"), second, first);
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
    packed = pack(QFINDTESTDATA("data/second-game.xml"), direct, QStringLiteral(OSRIC_WINDOWS_GAME));
    QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
    // Packing a packed game must give the same bytes as packing the plain game, so no part of the
    // first quest is left behind.
    QVERIFY(fileBytes(second) == fileBytes(direct));

    QProcess play;
    play.start(QStringLiteral(OSRIC_QUEST_TOOL), {u"play"_s, second});
    // With its input closed, play shows the opening and ends at end of file.
    play.closeWriteChannel();
    QVERIFY(play.waitForFinished(20000));
    const QString transcript = QString::fromUtf8(play.readAllStandardOutput());
    // The output plays the second quest's opening, with nothing of the first.
    QVERIFY2(transcript.contains(kSecondGameOpening) && !transcript.contains(u"Первая игра"_s), qPrintable(transcript));
}

void TestWinPacking::packedProbeShowsThePackedQuestUnderWine_data()
{
    QTest::addColumn<bool>("packed");
    QTest::addRow("an unpacked exe opens with its built-in quest") << false;
    QTest::addRow("a packed exe opens with the packed quest") << true;
}

void TestWinPacking::packedProbeShowsThePackedQuestUnderWine()
{
    QFETCH(bool, packed);
    // Unpacked, the probe opens with its built-in quest, whose opening must not be the first
    // game's.
    QString program = QStringLiteral(OSRIC_WINDOWS_PROBE);
    if (packed) {
        program = path(u"opening.exe"_s);
        const TRun made = pack(QFINDTESTDATA("data/first-game.xml"), program, QStringLiteral(OSRIC_WINDOWS_PROBE));
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    }
    const TRun started = underWine(program);
    QVERIFY2(started.exitCode == 0, qPrintable(started.out + started.err));
    // The probe reports "WINDOW|title|transcript"; section(u'|', 2) keeps everything after the
    // second bar.
    QVERIFY2(started.out.startsWith(u"WINDOW|VemoChat: Osric Vantle|"_s), qPrintable(started.out));
    const QString transcript = started.out.section(u'|', 2).trimmed();
    QVERIFY2(transcript.contains(u": Osric Vantle - "_s), qPrintable(transcript));
    // The first game's opening appears exactly when the probe is packed.
    QCOMPARE(transcript.contains(u": "_s + kFirstGameOpening), packed);
}

QByteArray TestWinPacking::damaged(QByteArray bytes, qsizetype unpackedSize, const QString &damage)
{
    // unpackedSize is the program's size before packing, so truncating to it removes everything
    // pack appended; a damage not named here, such as strip, returns the bytes unchanged.
    if (damage == u"cut 1"_s) {
        bytes.chop(1);
    } else if (damage == u"cut 200"_s) {
        bytes.chop(200);
    } else if (damage == u"cut quest"_s) {
        bytes.truncate(unpackedSize);
    } else if (damage == u"alter quest"_s) {
        // The byte 100 from the end lies inside the quest; its lowest bit is flipped.
        bytes[bytes.size() - 100] = char(bytes.at(bytes.size() - 100) ^ 0x01);
    } else if (damage == u"append"_s) {
        // Two bytes after the quest, which check reports as "2 bytes follow it".
        bytes.append("\r\n");
    } else if (damage == u"section offset"_s) {
        // PointerToRawData of .ovpack one file alignment (512 bytes) on.
        const TPeSection section = packSection(bytes);
        // PointerToRawData, at +20 in the section header.
        const quint32 moved = section.rawOffset + 512;
        std::memcpy(bytes.data() + section.header + 20, &moved, 4);
    } else if (damage == u"section size"_s) {
        const TPeSection section = packSection(bytes);
        const quint32 none = 0;
        // SizeOfRawData, at +16, set to zero.
        std::memcpy(bytes.data() + section.header + 16, &none, 4);
    }
    return bytes;
}

void TestWinPacking::damagedExeIsRefusedAndDoesNotStart_data()
{
    // What check says of the damaged game, and what pack says when given it
    // as the program: nothing where only its quest is damaged, since pack
    // takes the image alone and the new game is whole.
    QTest::addColumn<QString>("damage");
    // An empty checkSays matches any output, since every string contains the empty one; an empty
    // packSays means pack must succeed.
    QTest::addColumn<QString>("checkSays");
    QTest::addColumn<QString>("packSays");
    QTest::addRow("cut short by its last byte") << u"cut 1"_s << u"cut short"_s << QString();
    QTest::addRow("cut in the middle of its quest") << u"cut 200"_s << u"cut short"_s << QString();
    QTest::addRow("its whole quest cut off") << u"cut quest"_s << u"cut short"_s << QString();
    QTest::addRow("one byte of its quest flipped") << u"alter quest"_s << u"SHA-256"_s << QString();
    QTest::addRow("bytes appended after its quest") << u"append"_s << u"2 bytes follow it"_s << QString();
    // A program whose .ovpack header is damaged is no game to check; it is
    // refused with the reason pack gives.
    QTest::addRow("its .ovpack header pointing elsewhere") << u"section offset"_s << QString() << u"damaged"_s;
    QTest::addRow("its .ovpack header giving no size") << u"section size"_s << QString() << u"too small"_s;
    QTest::addRow("a copy stripped with x86_64-w64-mingw32-strip") << u"strip"_s << u"damaged"_s << QString();
}

void TestWinPacking::damagedExeIsRefusedAndDoesNotStart()
{
    QFETCH(QString, damage);
    QFETCH(QString, checkSays);
    QFETCH(QString, packSays);
    const QString name = damage;
    // The damage names the files, spaces turned to dashes: "cut 200" gives
    // damaged-game-cut-200.exe.
    const QString game = path(u"damaged-game-%1.exe"_s.arg(name).replace(u' ', u'-'));
    const QString probe = path(u"damaged-probe-%1.exe"_s.arg(name).replace(u' ', u'-'));
    // The game and the probe are packed with the same quest and damaged alike; the game is checked
    // and packed again, and the probe is started under Wine.
    for (const auto &[output, program] : {std::pair{game, QStringLiteral(OSRIC_WINDOWS_GAME)},
                                          std::pair{probe, QStringLiteral(OSRIC_WINDOWS_PROBE)}}) {
        const TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), output, program);
        QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
        if (damage == u"strip"_s) {
            const TRun stripped = run(u"x86_64-w64-mingw32-strip"_s, {output});
            QVERIFY2(stripped.exitCode == 0, qPrintable(stripped.err));
        } else {
            // The program's own file size is the size before packing, which "cut quest" truncates
            // to.
            QVERIFY(putFile(output, damaged(fileBytes(output), QFileInfo(program).size(), damage)));
        }
    }

    const TRun checked = tool({u"check"_s, game});
    QCOMPARE(checked.exitCode, 1);
    QVERIFY2((checked.out + checked.err).contains(checkSays), qPrintable(checked.out + checked.err));
    // A damaged game must never be read as carrying a quest.
    QVERIFY2(!checked.out.contains(u"read as the quest packed into"_s), qPrintable(checked.out));

    const QString again = path(u"again-%1.exe"_s.arg(name).replace(u' ', u'-'));
    const TRun repacked = pack(QFINDTESTDATA("data/second-game.xml"), again, game);
    // A damaged game given as the program must be refused with the row's reason and leave no
    // output; where packSays is empty, pack keeps only the image, so the new game must be whole
    // and pass check.
    if (!packSays.isEmpty()) {
        QCOMPARE(repacked.exitCode, 1);
        QVERIFY2(repacked.err.contains(packSays), qPrintable(repacked.err));
        QVERIFY(!QFileInfo::exists(again));
    } else {
        QVERIFY2(repacked.exitCode == 0, qPrintable(repacked.err));
        const TRun replayed = tool({u"check"_s, again});
        QVERIFY2(replayed.exitCode == 0 && replayed.out.startsWith(u"%1: read as the quest packed into"_s.arg(again)),
                 qPrintable(replayed.out + replayed.err));
        // A stripped game has a changed image, so only the other damages must repack to the same
        // bytes as the undamaged game.
        if (damage != u"strip"_s) {
            const QString whole = path(u"whole-%1.exe"_s.arg(name).replace(u' ', u'-'));
            QCOMPARE(pack(QFINDTESTDATA("data/second-game.xml"), whole, QStringLiteral(OSRIC_WINDOWS_GAME)).exitCode, 0);
            QVERIFY(fileBytes(again) == fileBytes(whole));
        }
    }

    // The probe damaged alike refuses to start, and never with the built-in quest.
    const TRun started = underWine(probe);
    QCOMPARE(started.exitCode, 1);
    QVERIFY2(started.out.startsWith(u"BOX|Application Error|Exception EPackedQuestError in module "_s),
             qPrintable(started.out + started.err));
    QVERIFY2(started.out.contains(u"the quest packed into this program is damaged"_s), qPrintable(started.out));
    // The probe's refusal carries the same reason check gives.
    QVERIFY2(started.out.contains(checkSays), qPrintable(started.out));
    // No window line, so the probe never opened with its built-in quest.
    QVERIFY2(!started.out.contains(u"WINDOW|"_s), qPrintable(started.out));
}

void TestWinPacking::windowsGameNamedWithoutExeIsRefused_data()
{
    // Output names that do not end in .exe.
    QTest::addColumn<QString>("output");
    QTest::addRow("a name without an extension") << u"game"_s;
    QTest::addRow("a name ending in .ex") << u"game.ex"_s;
    QTest::addRow("a Russian name ending in .exe.txt") << u"игра.exe.txt"_s;
}

void TestWinPacking::windowsGameNamedWithoutExeIsRefused()
{
    QFETCH(QString, output);
    const QString target = path(output);
    const TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), target, QStringLiteral(OSRIC_WINDOWS_GAME));
    QCOMPARE(packed.exitCode, 1);
    // The whole error text is fixed: the tool's file name, the game, and the output name with .exe
    // suggested.
    QCOMPARE(packed.err, u"%1: pack: %2 is a game for Windows, and Windows starts a program only by a name that ends "
                         "in .exe; name the output %3.exe\n"_s.arg(QStringLiteral(OSRIC_QUEST_TOOL).section(u'/', -1),
                                                                 QStringLiteral(OSRIC_WINDOWS_GAME), target));
    // A refused pack creates no file.
    QVERIFY(!QFileInfo::exists(target));
}

void TestWinPacking::packedExeCarriesTheChecksumOfItsBytes_data()
{
    QTest::addColumn<QString>("program");
    QTest::addRow("the Windows game") << QStringLiteral(OSRIC_WINDOWS_GAME);
    QTest::addRow("its start-up probe") << QStringLiteral(OSRIC_WINDOWS_PROBE);
}

void TestWinPacking::packedExeCarriesTheChecksumOfItsBytes()
{
    QFETCH(QString, program);
    // The linker's checksum of the game is the test's own computation, so
    // the computation is the standard one.
    const QByteArray game = fileBytes(program);
    // A nonzero stored checksum shows the linker filled the field; its match with
    // referenceChecksum shows that computation agrees with the linker's.
    QVERIFY(storedChecksum(game) != 0);
    QCOMPARE(storedChecksum(game), referenceChecksum(game));

    for (const QString &quest : {QFINDTESTDATA("data/first-game.xml"), QFINDTESTDATA("data/second-game.xml")}) {
        // The output is named by the quest's base name, e.g. checksum-first-game.exe.
        const QString output = path(u"checksum-%1.exe"_s.arg(QFileInfo(quest).baseName()));
        const TRun packed = pack(quest, output, program);
        QVERIFY2(packed.exitCode == 0, qPrintable(packed.err));
        const QByteArray bytes = fileBytes(output);
        QCOMPARE(storedChecksum(bytes), referenceChecksum(bytes));
        // The packed game's checksum is computed over its new bytes, so it differs from the
        // unpacked game's.
        QVERIFY(storedChecksum(bytes) != storedChecksum(game));
    }
}

// The VirtualAddress of .ovpack one section alignment on: the loader would
// place the section elsewhere than the program reads its mark.
void TestWinPacking::exeWhoseMarkWasMovedInMemoryIsRefused()
{
    QByteArray bytes = fileBytes(QStringLiteral(OSRIC_WINDOWS_GAME));
    const TPeSection section = packSection(bytes);
    QVERIFY(section.header > 0);
    // VirtualAddress stands at +12 in the section header; moving it by 0x1000 leaves the file's
    // bytes where they were.
    const quint32 moved = word32(bytes, section.header + 12) + 0x1000;
    std::memcpy(bytes.data() + section.header + 12, &moved, 4);
    const QString program = path(u"moved-mark.exe"_s);
    QVERIFY(putFile(program, bytes));
    // check and pack must give this same reason.
    const QString reason = program + u": its section headers and its loaded image disagree about where the .ovpack mark is"_s;

    const TRun checked = tool({u"check"_s, program});
    QCOMPARE(checked.exitCode, 1);
    // Only the first 2000 characters are printed on failure.
    QVERIFY2(checked.out.contains(reason), qPrintable(checked.out.left(2000)));
    const QString output = path(u"moved-mark-packed.exe"_s);
    const TRun packed = pack(QFINDTESTDATA("data/first-game.xml"), output, program);
    QCOMPARE(packed.exitCode, 1);
    QVERIFY2(packed.err.contains(reason), qPrintable(packed.err));
    QVERIFY(!QFileInfo::exists(output));
}

QTEST_GUILESS_MAIN(TestWinPacking)
#include "tst_winpacking.moc"
