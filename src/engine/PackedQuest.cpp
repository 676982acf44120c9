#include "PackedQuest.h"

#include "ProgramImage.h"

#include <QCoreApplication>
#include <QCryptographicHash>

#include <cstring>

namespace ProgramImage {

// The reasons are the tool's words, marked for its translation
// (tools/questc/translations); the game, without it, shows them in English.
void refuse(const QString &name, const QString &what)
{
    throw EPackedQuestError(QStringLiteral("%1: %2").arg(name, what));
}

} // namespace ProgramImage

namespace {

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Refuses a mark offset whose bytes do not begin with the mark's magic.
void checkMarkAt(const QByteArray &program, std::uint64_t offset, const char *section, const QString &name)
{
    // Compared without adding to offset, which a damaged header may set near 2^64.
    const auto size = std::uint64_t(program.size());
    if (offset > size || size - offset < sizeof(TPackMark)
        || std::memcmp(program.constData() + offset, kPackMagic, sizeof kPackMagic) != 0)
        ProgramImage::refuse(name, QCoreApplication::translate("questc", "its %1 section does not hold the pack mark; "
                                                  "the program file is damaged").arg(QLatin1StringView(section)));
}

} // namespace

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
    checkMarkAt(program, layout.markOffset, elf ? kPackMarkSection : kPePackMarkSection, name);
    if (layout.imageEnd > std::uint64_t(program.size()))
        refuse(name, QCoreApplication::translate("questc", "the %1 image is cut short").arg(elf ? QStringLiteral("ELF")
                                                                        : QStringLiteral("PE")));
    return layout;
}

TPackMark packMarkOf(const QByteArray &program, const QString &name)
{
    return ProgramImage::structAt<TPackMark>(program, programLayout(program, name).markOffset, name, "program");
}

QByteArray programWithQuest(const QByteArray &program, const QByteArray &quest, const QString &name)
{
    if (quest.isEmpty() || std::uint64_t(quest.size()) > kMaxPackedQuest)
        ProgramImage::refuse(name, QCoreApplication::translate("questc", "a packed quest must hold 1 to %1 bytes").arg(kMaxPackedQuest));
    const TProgramLayout layout = programLayout(program, name);

    TPackMark mark = unpackedMark();
    mark.state = kPacked;
    mark.offset = layout.imageEnd;
    mark.length = std::uint64_t(quest.size());
    const QByteArray digest = sha256(quest);
    std::memcpy(mark.sha256, digest.constData(), sizeof mark.sha256);

    // Whatever followed the image (the quest of a packed program) is dropped.
    QByteArray result = program.left(qsizetype(layout.imageEnd));
    std::memcpy(result.data() + layout.markOffset, &mark, sizeof mark);
    result += quest;
    return result;
}

QByteArray packedQuestOf(const TPackMark &mark, QIODevice &programFile, const QString &name)
{
    const auto damaged = [&name](const QString &what) {
        // Players see this box first: what they can do comes before the fix.
        ProgramImage::refuse(name, QCoreApplication::translate("questc", "the quest packed into this program is damaged (%1); "
                                    "ask the organiser for a new copy (organisers: pack the quest "
                                    "into it again)").arg(what));
    };
    if (std::memcmp(mark.magic, kPackMagic, sizeof mark.magic) != 0 || mark.version != kPackVersion)
        damaged(QCoreApplication::translate("questc", "its mark is altered"));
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

    const auto fileSize = std::uint64_t(programFile.size());
    if (fileSize < mark.offset + mark.length)
        damaged(QCoreApplication::translate("questc", "cut short: %1 of its %2 bytes are there")
                    .arg(fileSize > mark.offset ? fileSize - mark.offset : 0)
                    .arg(mark.length));
    if (fileSize > mark.offset + mark.length)
        damaged(QCoreApplication::translate("questc", "%1 bytes follow it").arg(fileSize - mark.offset - mark.length));
    if (!programFile.seek(qint64(mark.offset)))
        damaged(programFile.errorString());
    const QByteArray quest = programFile.read(qint64(mark.length));
    if (std::uint64_t(quest.size()) != mark.length)
        damaged(QCoreApplication::translate("questc", "cannot be read: %1").arg(programFile.errorString()));
    if (sha256(quest) != QByteArray(reinterpret_cast<const char *>(mark.sha256), sizeof mark.sha256))
        damaged(QCoreApplication::translate("questc", "its SHA-256 does not match"));
    return quest;
}
