#include "PackedQuest.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>
#include <elf.h>
#include <link.h>
#include <optional>
#include <vector>

namespace {

// The program and the tool come from one build, so the tool reads ELF files
// of its own class and byte order only.
using TEhdr = ElfW(Ehdr);
using TPhdr = ElfW(Phdr);
using TShdr = ElfW(Shdr);
constexpr unsigned char kOwnClass = sizeof(void *) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kOwnData = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

[[noreturn]] void refuse(const QString &name, const QString &what)
{
    throw EPackedQuestError(QStringLiteral("%1: %2").arg(name, what));
}

template<typename T>
T structAt(const QByteArray &bytes, std::uint64_t offset, const QString &name)
{
    if (offset > std::uint64_t(bytes.size()) || sizeof(T) > std::uint64_t(bytes.size()) - offset)
        refuse(name, QStringLiteral("the ELF image is cut short (its headers point past the end of the file)"));
    T value;
    std::memcpy(&value, bytes.constData() + offset, sizeof(T));
    return value;
}

// The file offset at which a loaded segment holds a whole mark at address,
// or 0 when none does.
std::uint64_t loadedOffset(const std::vector<TPhdr> &loaded, std::uint64_t address)
{
    for (const TPhdr &segment : loaded) {
        if (address >= segment.p_vaddr && segment.p_filesz >= sizeof(TPackMark)
            && address - segment.p_vaddr <= segment.p_filesz - sizeof(TPackMark))
            return segment.p_offset + (address - segment.p_vaddr);
    }
    return 0;
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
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
    if (program.size() < qsizetype(sizeof(TEhdr)) || std::memcmp(program.constData(), ELFMAG, SELFMAG) != 0)
        refuse(name, QStringLiteral("not a program (no ELF header)"));
    const auto header = structAt<TEhdr>(program, 0, name);
    if (header.e_ident[EI_CLASS] != kOwnClass || header.e_ident[EI_DATA] != kOwnData)
        refuse(name, QStringLiteral("an ELF file for another kind of machine"));
    if (header.e_shoff == 0 || header.e_shentsize != sizeof(TShdr) || header.e_phentsize != sizeof(TPhdr))
        refuse(name, QStringLiteral("an ELF file without the section headers of a program"));

    std::uint64_t end = sizeof(TEhdr);
    const auto extend = [&end](std::uint64_t offset, std::uint64_t size) { end = std::max(end, offset + size); };

    std::vector<TPhdr> loaded;
    for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
        const auto segment = structAt<TPhdr>(program, header.e_phoff + i * sizeof(TPhdr), name);
        extend(header.e_phoff + (i + 1) * sizeof(TPhdr), 0);
        extend(segment.p_offset, segment.p_filesz);
        if (segment.p_type == PT_LOAD)
            loaded.push_back(segment);
    }

    // With 0xff00 or more sections, the count is in the first section header.
    std::uint64_t sectionCount = header.e_shnum;
    if (sectionCount == 0)
        sectionCount = structAt<TShdr>(program, header.e_shoff, name).sh_size;
    if (sectionCount > std::uint64_t(program.size()) / sizeof(TShdr))
        refuse(name, QStringLiteral("the ELF image is cut short (its headers point past the end of the file)"));
    std::uint32_t namesIndex = header.e_shstrndx;
    if (namesIndex == SHN_XINDEX)
        namesIndex = structAt<TShdr>(program, header.e_shoff, name).sh_link;
    if (namesIndex >= sectionCount)
        refuse(name, QStringLiteral("an ELF file without section names"));
    const auto names = structAt<TShdr>(program, header.e_shoff + namesIndex * sizeof(TShdr), name);

    TProgramLayout layout;
    std::optional<TShdr> markSection;
    const QByteArray wanted = QByteArray(kPackMarkSection) + '\0';
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
        const auto section = structAt<TShdr>(program, header.e_shoff + i * sizeof(TShdr), name);
        extend(header.e_shoff + (i + 1) * sizeof(TShdr), 0);
        if (section.sh_type != SHT_NOBITS)
            extend(section.sh_offset, section.sh_size);
        const std::uint64_t at = std::uint64_t(names.sh_offset) + section.sh_name;
        if (section.sh_name < names.sh_size && at < std::uint64_t(program.size())
            && program.mid(qsizetype(at), wanted.size()) == wanted) {
            if (section.sh_type == SHT_NOBITS || section.sh_size < sizeof(TPackMark))
                refuse(name, QStringLiteral("its %1 section is too small").arg(QLatin1StringView(kPackMarkSection)));
            markSection = section;
        }
    }
    if (!markSection)
        refuse(name, QStringLiteral("not an Osric Vantle program (it has no %1 section)")
                         .arg(QLatin1StringView(kPackMarkSection)));
    // The program reads its mark from memory, so the mark is where the
    // loaded segment puts the section's address; section headers are not
    // used at run time and may be wrong without the program noticing.
    layout.markOffset = loadedOffset(loaded, markSection->sh_addr);
    if (layout.markOffset == 0 || layout.markOffset != markSection->sh_offset)
        refuse(name, QStringLiteral("its section headers and its loaded image disagree about where the %1 "
                                    "mark is; the program file is damaged")
                         .arg(QLatin1StringView(kPackMarkSection)));
    if (std::uint64_t(program.size()) < layout.markOffset + sizeof(TPackMark)
        || std::memcmp(program.constData() + layout.markOffset, kPackMagic, sizeof kPackMagic) != 0)
        refuse(name, QStringLiteral("its %1 section does not hold the pack mark; the program file is damaged")
                         .arg(QLatin1StringView(kPackMarkSection)));
    if (end > std::uint64_t(program.size()))
        refuse(name, QStringLiteral("the ELF image is cut short"));
    layout.imageEnd = end;
    return layout;
}

TPackMark packMarkOf(const QByteArray &program, const QString &name)
{
    return structAt<TPackMark>(program, programLayout(program, name).markOffset, name);
}

QByteArray programWithQuest(const QByteArray &program, const QByteArray &quest, const QString &name)
{
    if (quest.isEmpty() || std::uint64_t(quest.size()) > kMaxPackedQuest)
        refuse(name, QStringLiteral("a packed quest must hold 1 to %1 bytes").arg(kMaxPackedQuest));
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
        refuse(name, QStringLiteral("the quest packed into this program is damaged (%1); "
                                    "pack the quest into it again").arg(what));
    };
    if (std::memcmp(mark.magic, kPackMagic, sizeof mark.magic) != 0 || mark.version != kPackVersion)
        damaged(QStringLiteral("its mark is altered"));
    if (mark.state == kUnpacked) {
        const TPackMark clean = unpackedMark();
        if (std::memcmp(&mark, &clean, sizeof mark) != 0)
            damaged(QStringLiteral("its mark is altered"));
        return {};
    }
    if (mark.state != kPacked)
        damaged(QStringLiteral("its mark is altered"));
    if (mark.length == 0 || mark.length > kMaxPackedQuest)
        damaged(QStringLiteral("its mark gives a length of %1 bytes").arg(mark.length));

    const auto fileSize = std::uint64_t(programFile.size());
    if (fileSize < mark.offset + mark.length)
        damaged(QStringLiteral("cut short: %1 of its %2 bytes are there")
                    .arg(fileSize > mark.offset ? fileSize - mark.offset : 0)
                    .arg(mark.length));
    if (fileSize > mark.offset + mark.length)
        damaged(QStringLiteral("%1 bytes follow it").arg(fileSize - mark.offset - mark.length));
    if (!programFile.seek(qint64(mark.offset)))
        damaged(programFile.errorString());
    const QByteArray quest = programFile.read(qint64(mark.length));
    if (std::uint64_t(quest.size()) != mark.length)
        damaged(QStringLiteral("cannot be read: %1").arg(programFile.errorString()));
    if (sha256(quest) != QByteArray(reinterpret_cast<const char *>(mark.sha256), sizeof mark.sha256))
        damaged(QStringLiteral("its SHA-256 does not match"));
    return quest;
}
