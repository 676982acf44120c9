/*
 * Holds the shared refusals and the pack-mark logic that the format readers and the pack tool
 * build on. programLayout picks ELF or PE by the header, lets that format's reader find the image
 * end and mark offset, then checks that a whole mark with the magic lies inside the image.
 * programWithQuest writes a packed mark, keeps only the image, appends the quest, sets a PE
 * checksum and reads the result back through questPackedInto. packedQuestOf checks a mark against
 * the file's bytes. Problems are thrown: ENotAGameError for files that are not marked programs,
 * EPackedQuestError for damage.
 */
#include "PackedQuest.h"

#include "ProgramImage.h"

#include <QCoreApplication>

#include <QCryptographicHash>

#include <QtNumeric>

#include <algorithm>
#include <cstring>

namespace ProgramImage {

// Always throws; the ELF and PE readers call it and rely on it not returning.
void refuse(const QString &name, const QString &what)
{
    throw ENotAGameError(name, what);
}

// ENotAGameError derives from EPackedQuestError, so a catch of EPackedQuestError takes both kinds.
void refuseDamaged(const QString &name, const QString &what)
{
    throw EPackedQuestError(name, what);
}

// Example: offset 100 and size 28 end at 128, which is refused for a 120-byte file; a sum that
// wraps is refused too.
std::uint64_t extentEnd(const QByteArray &bytes, std::uint64_t offset, std::uint64_t size, const QString &name,
                        const char *format)
{
    std::uint64_t end = 0;
    if (qAddOverflow(offset, size, &end) || end > std::uint64_t(bytes.size()))
        refuse(name, QCoreApplication::translate("questc", "the %1 image is cut short (its headers point past the end of the file)")
                         .arg(QLatin1StringView(format)));
    return end;
}

} // namespace ProgramImage

namespace {

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

void refuseDamagedPackedQuest(const QString &name, const QString &what)
{
    // Players see this box first: what they can do comes before the fix.
    ProgramImage::refuseDamaged(name, QCoreApplication::translate("questc", "the quest packed into this program is damaged (%1); "
                                                           "ask the organiser for a new copy (organisers: pack the quest "
                                                           "into it again)").arg(what));
}

// Every field other than magic, version and state is zero, and packedQuestOf compares an unpacked
// mark with this one byte for byte.
TPackMark unpackedMark()
{
    TPackMark mark{};
    std::memcpy(mark.magic, kPackMagic, sizeof mark.magic);
    mark.version = kPackVersion;
    mark.state = kUnpacked;
    return mark;
}

TProgramLayout programLayout(const QByteArray &program, const QString &name)
{
    using namespace ProgramImage;
    const bool elf = isElf(program);
    if (!elf && !isPe(program))
        refuse(name, QCoreApplication::translate("questc", "not a program (no ELF or PE header)"));
    const TProgramLayout layout = elf ? elfLayout(program, name) : peLayout(program, name);
    // Every extent is inside the file, so the image is; the mark must be
    // inside the image, which is what pack keeps and rewrites.
    std::uint64_t markEnd = 0;
    // The magic is compared only after markEnd ≤ imageEnd is known, which keeps the read inside
    // the file.
    if (qAddOverflow(layout.markOffset, std::uint64_t(sizeof(TPackMark)), &markEnd) || markEnd > layout.imageEnd
        || std::memcmp(program.constData() + layout.markOffset, kPackMagic, sizeof kPackMagic) != 0)
        refuseDamaged(name, QCoreApplication::translate("questc", "its %1 section does not hold the pack mark; the program file is damaged")
                                .arg(QLatin1StringView(elf ? kPackMarkSection : kPePackMarkSection)));
    return layout;
}

TPackMark packMarkOf(const QByteArray &program, const QString &name)
{
    return ProgramImage::structAt<TPackMark>(program, programLayout(program, name).markOffset, name, "program");
}

QByteArray questPackedInto(const QByteArray &program, const QString &name, const TPackMark *loaded)
{
    TPackMark mark;
    try {
        // Any EPackedQuestError here, ENotAGameError included, is rethrown as is for the tool and
        // rewrapped with the player's advice for the running game.
        mark = packMarkOf(program, name);
    } catch (const EPackedQuestError &error) {
        // The running game tells its player what to do first.
        if (!loaded)
            throw;
        refuseDamagedPackedQuest(name, error.reason());
    }
    // The running program's mark must match the file byte for byte, so a file changed after the
    // program loaded is refused.
    if (loaded && std::memcmp(loaded, &mark, sizeof mark) != 0)
        refuseDamagedPackedQuest(name, QCoreApplication::translate("questc", "the pack mark in its file is not the one it loaded"));
    return packedQuestOf(mark, program, name);
}

QByteArray programWithQuest(const QByteArray &program, const QByteArray &quest, const QString &name)
{
    // An empty quest could not be read back, because packedQuestOf rejects a length of 0.
    if (quest.isEmpty() || std::uint64_t(quest.size()) > kMaxPackedQuest)
        ProgramImage::refuseDamaged(name, QCoreApplication::translate("questc", "a packed quest must hold 1 to %1 bytes").arg(kMaxPackedQuest));
    const TProgramLayout layout = programLayout(program, name);

    TPackMark mark = unpackedMark();
    mark.state = kPacked;
    // The quest starts right at the image end, which is also where the file is cut below.
    mark.offset = layout.imageEnd;
    mark.length = std::uint64_t(quest.size());
    const QByteArray digest = sha256(quest);
    std::memcpy(mark.sha256, digest.constData(), sizeof mark.sha256);

    // Whatever followed the image (the quest of a packed program) is dropped.
    QByteArray result = program.left(qsizetype(layout.imageEnd));
    // The mark lies wholly inside the kept image, so this copy overwrites it in place.
    std::memcpy(result.data() + layout.markOffset, &mark, sizeof mark);
    result += quest;
    // The checksum is computed last, over the final bytes including the quest, since any later
    // write would change it.
    if (layout.checksumOffset != 0) {
        const std::uint32_t checksum = peChecksum(result, layout.checksumOffset);
        std::memcpy(result.data() + layout.checksumOffset, &checksum, sizeof checksum);
    }
    // A mark or checksum standing on the headers would have changed them:
    // what pack writes is a game it reads back.
    bool readsBack = false;
    try {
        // Reading back through the same path as the game checks layout, mark, length and digest on
        // the result; any EPackedQuestError becomes the refusal below.
        readsBack = questPackedInto(result, name) == quest;
    } catch (const EPackedQuestError &) {
    }
    if (!readsBack)
        ProgramImage::refuseDamaged(name, QCoreApplication::translate("questc", "its pack mark lies on its own headers; the program file "
                                                         "is damaged"));
    return result;
}

std::uint32_t peChecksum(const QByteArray &file, std::uint64_t checksumOffset)
{
    const auto size = std::uint64_t(file.size());
    const auto *bytes = reinterpret_cast<const unsigned char *>(file.constData());
    std::uint32_t sum = 0;
    // Example: the 3-byte file 01 02 03, with the checksum field elsewhere, gives words 0x0201 and
    // 0x0003, a sum of 0x0204, and 0x0207 after adding the length 3.
    for (std::uint64_t at = 0; at < size; at += 2) {
        std::uint32_t word = bytes[at];
        // An odd last byte forms a word on its own, as the low byte.
        if (at + 1 < size)
            word |= std::uint32_t(bytes[at + 1]) << 8;
        // With an even checksumOffset, the two words at it and two bytes past it are read as zero.
        if (at >= checksumOffset && at < checksumOffset + 4)
            word = 0;
        sum += word;
        // Folding after each add keeps sum at most 0x10000, so the 32-bit total never overflows.
        sum = (sum & 0xffff) + (sum >> 16);
    }
    // A last fold and mask leave 16 bits before the length is added.
    sum = ((sum & 0xffff) + (sum >> 16)) & 0xffff;
    return sum + std::uint32_t(size);
}

QByteArray packedQuestOf(const TPackMark &mark, const QByteArray &program, const QString &name)
{
    const auto damaged = [&name](const QString &what) { refuseDamagedPackedQuest(name, what); };
    // Checks run in order: magic and version, state, length, extent, trailing bytes, then digest.
    // Each failure throws through refuseDamagedPackedQuest.
    if (std::memcmp(mark.magic, kPackMagic, sizeof mark.magic) != 0 || mark.version != kPackVersion)
        damaged(QCoreApplication::translate("questc", "its mark is altered"));
    // An unpacked mark must equal unpackedMark() exactly, so stray offset, length or digest bytes
    // count as damage; the empty result means not packed.
    if (mark.state == kUnpacked) {
        const TPackMark clean = unpackedMark();
        if (std::memcmp(&mark, &clean, sizeof mark) != 0)
            damaged(QCoreApplication::translate("questc", "its mark is altered"));
        return {};
    }
    if (mark.state != kPacked)
        damaged(QCoreApplication::translate("questc", "its mark is altered"));
    if (mark.length == 0 || mark.length > kMaxPackedQuest)
        damaged(QCoreApplication::translate("questc", "its mark gives a length of %1 bytes").arg(mark.length));

    // The offset comes from the file: the sum is checked, not assumed.
    const auto fileSize = std::uint64_t(program.size());
    std::uint64_t questEnd = 0;
    // Example: offset 1000, length 500 and a 1300-byte file report 300 of its 500 bytes; an offset
    // past the file reports 0.
    if (qAddOverflow(mark.offset, mark.length, &questEnd) || fileSize < questEnd)
        damaged(QCoreApplication::translate("questc", "cut short: %1 of its %2 bytes are there")
                    .arg(fileSize > mark.offset ? std::min(fileSize - mark.offset, mark.length) : 0)
                    .arg(mark.length));
    // The quest must end the file, as programWithQuest writes it.
    if (fileSize > questEnd)
        damaged(QCoreApplication::translate("questc", "%1 bytes follow it").arg(fileSize - questEnd));
    // questEnd ≤ fileSize holds here, so the slice lies within the program.
    const QByteArray quest = program.sliced(qsizetype(mark.offset), qsizetype(mark.length));
    if (sha256(quest) != QByteArray(reinterpret_cast<const char *>(mark.sha256), sizeof mark.sha256))
        damaged(QCoreApplication::translate("questc", "its SHA-256 does not match"));
    return quest;
}
