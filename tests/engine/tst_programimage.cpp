// The pack carrier's reading of program headers, on the smallest ELF and PE
// files it takes: damaged headers refused before a byte is written, and the
// PE checksum of what pack writes.
#include "PackedQuest.h"
#include "ProgramFixture.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace ProgramFixture;

namespace {

constexpr std::uint64_t kTop = ~std::uint64_t(0);

// The PE checksum computed apart from the carrier's: 32-bit words summed in
// 64 bits with the carry folded in after each, the checksum field zeroed in
// a copy, a last short word padded, folded to 16 bits, plus the length.
std::uint32_t referenceChecksum(QByteArray file, qsizetype checksumAt)
{
    const qsizetype length = file.size();
    put(file, checksumAt, 0, 4);
    while (file.size() % 4 != 0)
        file.append('\0');
    std::uint64_t sum = 0;
    for (qsizetype at = 0; at < file.size(); at += 4) {
        sum += get(file, at, 4);
        sum = (sum & 0xffffffff) + (sum >> 32);
    }
    sum = (sum & 0xffffffff) + (sum >> 32);
    sum = (sum & 0xffff) + (sum >> 16);
    sum = (sum + (sum >> 16)) & 0xffff;
    return std::uint32_t(sum + std::uint64_t(length));
}

using TDamage = std::function<void(QByteArray &)>;

QByteArray damagedElf(const TDamage &damage)
{
    TElf program = elf();
    damage(program.bytes);
    return program.bytes;
}

QByteArray damagedPe(const TDamage &damage)
{
    TPe program = pe();
    damage(program.bytes);
    return program.bytes;
}

// The load segment starting at 64 with a size that wraps its end round to 16.
void wrapSegment(QByteArray &bytes)
{
    const qsizetype at = elf().segmentHeader;
    put(bytes, at + 8, 64, 8);
    put(bytes, at + 16, get(bytes, at + 16, 8) + 64, 8);
    put(bytes, at + 32, kTop - 64 + 17, 8);
}

// The mark section with a size that wraps its end round to 8.
void wrapMarkSection(QByteArray &bytes)
{
    const TElf program = elf();
    put(bytes, program.markHeader + 32, kTop - std::uint64_t(program.mark) + 9, 8);
}

} // namespace

class TestProgramImage : public QObject
{
    Q_OBJECT

private slots:
    void damagedProgramIsRefused_data();
    void damagedProgramIsRefused();
    void packWritesThePeChecksumOfTheFileWritten_data();
    void packWritesThePeChecksumOfTheFileWritten();
};

void TestProgramImage::damagedProgramIsRefused_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QString>("reason");
    const QString cut = u"the ELF image is cut short"_s;
    QTest::addRow("ELF: the load segment's end past 2^64") << damagedElf(wrapSegment) << cut;
    QTest::addRow("ELF: the mark section's end past 2^64") << damagedElf(wrapMarkSection) << cut;
    // Both: every extent left ends before the mark, which pack would write
    // past the end of the image it kept.
    QTest::addRow("ELF: both, the image ending before the mark") << damagedElf([](QByteArray &bytes) {
        wrapSegment(bytes);
        wrapMarkSection(bytes);
    }) << cut;
    QTest::addRow("ELF: a second .osricvantle_pack header over the same mark") << damagedElf([](QByteArray &bytes) {
        const TElf program = elf();
        bytes.replace(program.otherHeader, 64, bytes.mid(program.markHeader, 64));
    }) << u"it has 2 .osricvantle_pack sections"_s;
    QTest::addRow("ELF: a second section named .osricvantle_pack") << damagedElf([](QByteArray &bytes) {
        put(bytes, elf().otherHeader, 17, 4);
    }) << u"it has 2 .osricvantle_pack sections"_s;
    QTest::addRow("PE: .text renamed .ovpack") << damagedPe([](QByteArray &bytes) {
        std::memcpy(bytes.data() + pe().textHeader, ".ovpack", 7);
    }) << u"it has 2 .ovpack sections"_s;
    const QString moved = u"its section headers and its loaded image disagree about where the .ovpack mark is"_s;
    QTest::addRow("PE: .ovpack's address one page on") << damagedPe([](QByteArray &bytes) {
        put(bytes, pe().markHeader + 12, 0x3000, 4);
    }) << moved;
    QTest::addRow("PE: .ovpack's address on .text's") << damagedPe([](QByteArray &bytes) {
        put(bytes, pe().markHeader + 12, 0x1000, 4);
    }) << moved;
    QTest::addRow("PE: .ovpack's address 8 bytes on") << damagedPe([](QByteArray &bytes) {
        put(bytes, pe().markHeader + 12, 0x2008, 4);
    }) << moved;
    QTest::addRow("PE: .text's address moved") << damagedPe([](QByteArray &bytes) {
        put(bytes, pe().textHeader + 12, 0x800, 4);
    }) << u"its section headers do not lay out the image it loads"_s;
    QTest::addRow("PE: the image size past the last section") << damagedPe([](QByteArray &bytes) {
        put(bytes, pe().optionalHeader + 56, 0x4000, 4);
    }) << u"its section headers do not lay out the image it loads"_s;
}

void TestProgramImage::damagedProgramIsRefused()
{
    QFETCH(QByteArray, program);
    QFETCH(QString, reason);
    QString refusal;
    try {
        const QByteArray packed = programWithQuest(program, "quest", u"p"_s);
        refusal = u"packed into %1 bytes"_s.arg(packed.size());
    } catch (const EPackedQuestError &error) {
        refusal = error.message();
    }
    QVERIFY2(refusal.startsWith(u"p: "_s) && refusal.contains(reason), qPrintable(refusal));
}

void TestProgramImage::packWritesThePeChecksumOfTheFileWritten_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QByteArray>("quest");
    QTest::addRow("a quest of an even length") << pe().bytes << QByteArray("UVdFUlRZ");
    QTest::addRow("a quest of an odd length: the last word padded") << pe().bytes << QByteArray("UVdFUlR");
    TPe stale = pe();
    put(stale.bytes, stale.optionalHeader + 64, 0x159ccc4, 4);
    QTest::addRow("the program's checksum, now stale, replaced") << stale.bytes << QByteArray("UVdFUlRZ");
    TPe large = pe();
    large.bytes.append(QByteArray(0x20000, '\xff'));
    put(large.bytes, large.textHeader + 16, 0x200 + 0x20000, 4);
    put(large.bytes, large.markHeader + 20, 0x400 + 0x20000, 4);
    put(large.bytes, large.textHeader + 8, 0x1000, 4);
    large.bytes.replace(0x400 + 0x20000, 72, unpackedMarkBytes());
    large.bytes.replace(0x400, 72, QByteArray(72, '\xff'));
    QTest::addRow("words of 0xffff that carry at every step") << large.bytes << QByteArray(4097, '\xff');
}

void TestProgramImage::packWritesThePeChecksumOfTheFileWritten()
{
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, quest);
    const qsizetype checksumAt = pe().optionalHeader + 64;
    const QByteArray packed = programWithQuest(program, quest, u"p"_s);
    QVERIFY(packed.endsWith(quest));
    QCOMPARE(get(packed, checksumAt, 4), std::uint64_t(referenceChecksum(packed, checksumAt)));
    // Nothing else of the image changed but the mark.
    const qsizetype mark = qsizetype(programLayout(program, u"p"_s).markOffset);
    QByteArray image = packed.left(program.size());
    image.replace(mark, 72, program.mid(mark, 72));
    image.replace(checksumAt, 4, program.mid(checksumAt, 4));
    QCOMPARE(image, program);
}

QTEST_GUILESS_MAIN(TestProgramImage)
#include "tst_programimage.moc"
