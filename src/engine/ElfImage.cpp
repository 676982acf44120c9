// A Linux program (ELF, 64-bit, little-endian): where its image ends and
// where its pack mark is. The structures are this file's own, so that the
// tool reads a Linux game on any system.
#include "ProgramImage.h"

#include <QCoreApplication>
#include <QtNumeric>

#include <algorithm>
#include <optional>
#include <vector>

namespace ProgramImage {

namespace {

// Format name passed to structAt and extentEnd; extentEnd puts it into its cut-short message.
constexpr const char *kFormat = "ELF";
// ident[4] (the class) and ident[5] (the data encoding) must hold these for the 64-bit
// little-endian structures below to apply.
constexpr unsigned char kClass64 = 2;
constexpr unsigned char kLittleEndian = 1;
// Program header type of a segment the loader maps; only these are kept for translating the mark's
// address.
constexpr std::uint32_t kLoadSegment = 1;
// Section type whose contents take no bytes in the file, so its offset and size are neither
// checked nor counted in the image end.
constexpr std::uint32_t kNoBitsSection = 8;
// A names index of this value means the real index is in the first section header's link field.
constexpr std::uint32_t kExtendedIndex = 0xffff;

// The 64-byte ELF64 file header, copied from offset 0; the assertion confirms the fields pack with
// no padding.
struct TElfHeader
{
    unsigned char ident[16];
    std::uint16_t type;
    std::uint16_t machine;
    std::uint32_t version;
    std::uint64_t entry;
    std::uint64_t segmentsAt;
    std::uint64_t sectionsAt;
    std::uint32_t flags;
    std::uint16_t headerSize;
    std::uint16_t segmentSize;
    std::uint16_t segmentCount;
    std::uint16_t sectionSize;
    std::uint16_t sectionCount;
    std::uint16_t namesIndex;
};
static_assert(sizeof(TElfHeader) == 64);

// One 56-byte program header; elfLayout refuses a file whose segmentSize differs, so each entry is
// read at its true stride.
struct TSegment
{
    std::uint32_t type;
    std::uint32_t flags;
    std::uint64_t offset;
    std::uint64_t address;
    std::uint64_t physicalAddress;
    std::uint64_t fileSize;
    std::uint64_t memorySize;
    std::uint64_t alignment;
};
static_assert(sizeof(TSegment) == 56);

// One 64-byte section header; name is an offset into the names section, and the first entry's size
// stands for the section count when the header's count is 0.
struct TSection
{
    std::uint32_t name;
    std::uint32_t type;
    std::uint64_t flags;
    std::uint64_t address;
    std::uint64_t offset;
    std::uint64_t size;
    std::uint32_t link;
    std::uint32_t info;
    std::uint64_t alignment;
    std::uint64_t entrySize;
};
static_assert(sizeof(TSection) == 64);

// The file offset at which a loaded segment holds a whole mark at address,
// or 0 when none does. The segments' extents are checked, so the sum does
// not wrap.
std::uint64_t loadedOffset(const std::vector<TSegment> &loaded, std::uint64_t address)
{
    // Example: a segment at address 0x400000, offset 0 and file size 0x1000 holds a mark at
    // 0x400200 at file offset 0x200; a mark at 0x400fc0 would need bytes past 0x1000 and is not
    // held.
    for (const TSegment &segment : loaded) {
        if (address >= segment.address && segment.fileSize >= sizeof(TPackMark)
            && address - segment.address <= segment.fileSize - sizeof(TPackMark))
            return segment.offset + (address - segment.address);
    }
    // The caller refuses 0, so a match at file offset 0 counts as none.
    return 0;
}

} // namespace

bool isElf(const QByteArray &program)
{
    // The literal is split so that \x7f ends before "E", which would otherwise be read as a
    // further hex digit.
    return program.startsWith("\x7f" "ELF");
}

// Every header table, segment and section with file bytes widens end through extend, which refuses
// any extent past the file. The mark section is then found by name, and its offset is
// cross-checked against the loaded segments.
TProgramLayout elfLayout(const QByteArray &program, const QString &name)
{
    // Checked first, so a file shorter than the header is refused as no program at all.
    if (program.size() < qsizetype(sizeof(TElfHeader)))
        refuse(name, QCoreApplication::translate("questc", "not a program (no ELF header)"));
    const auto header = structAt<TElfHeader>(program, 0, name, kFormat);
    if (header.ident[4] != kClass64 || header.ident[5] != kLittleEndian)
        refuse(name, QCoreApplication::translate("questc", "an ELF file for another kind of machine"));
    // A zero sectionsAt means no section table, where no mark section could be found; the entry
    // sizes must equal the structs so the strides used below match the file.
    if (header.sectionsAt == 0 || header.sectionSize != sizeof(TSection) || header.segmentSize != sizeof(TSegment))
        refuse(name, QCoreApplication::translate("questc", "an ELF file without the section headers of a program"));

    // The header itself is the smallest image; end only grows.
    std::uint64_t end = sizeof(TElfHeader);
    // Empty extents are skipped, so a zero-size entry with any offset is neither checked nor
    // counted.
    const auto extend = [&](std::uint64_t offset, std::uint64_t size) {
        if (size != 0)
            end = std::max(end, extentEnd(program, offset, size, name, kFormat));
    };

    // Each table is checked whole, so that an entry's offset inside it cannot wrap.
    extend(header.segmentsAt, std::uint64_t(header.segmentCount) * sizeof(TSegment));
    std::vector<TSegment> loaded;
    for (std::uint64_t i = 0; i < header.segmentCount; ++i) {
        const auto segment = structAt<TSegment>(program, header.segmentsAt + i * sizeof(TSegment), name, kFormat);
        extend(segment.offset, segment.fileSize);
        if (segment.type == kLoadSegment)
            loaded.push_back(segment);
    }

    // With 0xff00 or more sections, the count is in the first section header.
    std::uint64_t sectionCount = header.sectionCount;
    if (sectionCount == 0)
        sectionCount = structAt<TSection>(program, header.sectionsAt, name, kFormat).size;
    // Bounding the count by the file's size in whole headers keeps sectionCount * 64 from
    // overflowing before extend checks it.
    if (sectionCount > std::uint64_t(program.size()) / sizeof(TSection))
        refuse(name, QCoreApplication::translate("questc", "the ELF image is cut short (its headers point past the end of the file)"));
    extend(header.sectionsAt, sectionCount * sizeof(TSection));
    std::uint32_t namesIndex = header.namesIndex;
    if (namesIndex == kExtendedIndex)
        namesIndex = structAt<TSection>(program, header.sectionsAt, name, kFormat).link;
    // The index must name an existing header; the table was checked whole, so the read below stays
    // in the file.
    if (namesIndex >= sectionCount)
        refuse(name, QCoreApplication::translate("questc", "an ELF file without section names"));
    const auto names = structAt<TSection>(program, header.sectionsAt + namesIndex * sizeof(TSection), name, kFormat);
    // A names section of this type has no bytes in the file to compare names against.
    if (names.type == kNoBitsSection)
        refuse(name, QCoreApplication::translate("questc", "an ELF file without section names"));
    // Checking the names section here makes every program.mid below start inside the file.
    extend(names.offset, names.size);

    TProgramLayout layout;
    std::optional<TSection> markSection;
    std::uint64_t markSections = 0;
    // The trailing NUL makes the comparison match the whole name, so a longer name that merely
    // starts with kPackMarkSection is not taken.
    const QByteArray wanted = QByteArray(kPackMarkSection) + '\0';
    for (std::uint64_t i = 0; i < sectionCount; ++i) {
        const auto section = structAt<TSection>(program, header.sectionsAt + i * sizeof(TSection), name, kFormat);
        if (section.type != kNoBitsSection)
            extend(section.offset, section.size);
        // Inside the names section, whose extent is checked above.
        if (section.name < names.size
            && program.mid(qsizetype(names.offset + section.name), wanted.size()) == wanted) {
            // Every matching header is counted and the last one kept, so duplicates can be refused
            // below.
            ++markSections;
            markSection = section;
        }
    }
    if (!markSection)
        refuse(name, QCoreApplication::translate("questc", "not an Osric Vantle program (it has no %1 section)")
                         .arg(QLatin1StringView(kPackMarkSection)));
    // The game reads one mark; which of two a reader takes is a guess.
    if (markSections > 1)
        refuseDamaged(name, QCoreApplication::translate("questc", "it has %1 %2 sections, where a game has one; the program file is damaged")
                                .arg(markSections).arg(QLatin1StringView(kPackMarkSection)));
    // A mark section with no file bytes cannot be rewritten, and one smaller than TPackMark cannot
    // hold a whole mark.
    if (markSection->type == kNoBitsSection || markSection->size < sizeof(TPackMark))
        refuseDamaged(name, QCoreApplication::translate("questc", "its %1 section is too small").arg(QLatin1StringView(kPackMarkSection)));
    // The program reads its mark from memory, so the mark is where the
    // loaded segment puts the section's address; section headers are not
    // used at run time and may be wrong without the program noticing.
    layout.markOffset = loadedOffset(loaded, markSection->address);
    // 0 means no loaded segment holds the whole mark; a different offset means the section headers
    // point somewhere other than what is loaded.
    if (layout.markOffset == 0 || layout.markOffset != markSection->offset)
        refuseDamaged(name, QCoreApplication::translate("questc", "its section headers and its loaded image disagree about where the %1 "
                                           "mark is; the program file is damaged")
                                .arg(QLatin1StringView(kPackMarkSection)));
    // imageEnd is the largest end among all extents checked above; programWithQuest cuts the file
    // there and appends the quest.
    layout.imageEnd = end;
    return layout;
}

namespace {

// Program header type of the dynamic segment; elfNeededLibraries uses only the first one found.
constexpr std::uint32_t kDynamicSegment = 2;
// Dynamic-entry tags: the end of the table, a needed library's name offset, the string table's
// address, and its size.
constexpr std::uint64_t kDynamicEnd = 0;
constexpr std::uint64_t kDynamicNeeded = 1;
constexpr std::uint64_t kDynamicStrings = 5;
constexpr std::uint64_t kDynamicStringsSize = 10;

// One 16-byte dynamic entry, whose value is an offset or an address as its tag decides.
struct TDynamic
{
    std::uint64_t tag;
    std::uint64_t value;
};
static_assert(sizeof(TDynamic) == 16);

// Always throws; used for every extent or string that leaves the file.
[[noreturn]] void refuseCut(const QString &name)
{
    refuse(name, QStringLiteral("the ELF image is cut short (its headers point past the end of the file)"));
}

// Where count entries of size bytes from offset end, refused when the sum
// wraps round or passes the end of the file.
std::uint64_t extentEnd(const QByteArray &program, std::uint64_t offset, std::uint64_t count, std::uint64_t size,
                        const QString &name)
{
    // Example: 3 entries of 16 bytes at offset 100 end at 148; both the product and the sum are
    // checked for wrap before the file size.
    std::uint64_t length = 0;
    std::uint64_t end = 0;
    if (qMulOverflow(count, size, &length) || qAddOverflow(offset, length, &end) || end > std::uint64_t(program.size()))
        refuseCut(name);
    return end;
}

} // namespace

// Returns the needed-library names in table order, duplicates kept; a file with no dynamic segment
// or no needed entries gives an empty list.
QStringList elfNeededLibraries(const QByteArray &program, const QString &name)
{
    const auto header = structAt<TElfHeader>(program, 0, name, kFormat);
    if (header.segmentSize != sizeof(TSegment))
        refuse(name, QStringLiteral("an ELF file without the program headers of a program"));
    // Checking the whole table first keeps each entry's offset in the loop below inside the file.
    extentEnd(program, header.segmentsAt, header.segmentCount, sizeof(TSegment), name);
    std::vector<TSegment> loaded;
    std::optional<TSegment> dynamic;
    for (std::uint64_t i = 0; i < header.segmentCount; ++i) {
        const auto segment = structAt<TSegment>(program, header.segmentsAt + i * sizeof(TSegment), name, kFormat);
        if (segment.type == kLoadSegment)
            loaded.push_back(segment);
        else if (segment.type == kDynamicSegment && !dynamic)
            dynamic = segment;
    }
    // A static program loads nothing.
    if (!dynamic)
        return {};
    // Only whole entries count; a trailing partial entry is ignored.
    extentEnd(program, dynamic->offset, dynamic->fileSize / sizeof(TDynamic), sizeof(TDynamic), name);

    std::vector<std::uint64_t> needed;
    std::optional<std::uint64_t> strings;
    std::uint64_t stringsSize = 0;
    for (std::uint64_t i = 0; i < dynamic->fileSize / sizeof(TDynamic); ++i) {
        const auto entry = structAt<TDynamic>(program, dynamic->offset + i * sizeof(TDynamic), name, kFormat);
        // Entries after the end tag are not read, even when the segment is larger.
        if (entry.tag == kDynamicEnd)
            break;
        // A repeated strings or size tag leaves its last value.
        if (entry.tag == kDynamicNeeded)
            needed.push_back(entry.value);
        else if (entry.tag == kDynamicStrings)
            strings = entry.value;
        else if (entry.tag == kDynamicStringsSize)
            stringsSize = entry.value;
    }
    if (needed.empty())
        return {};
    // The loader finds the names at the table's address in the loaded image.
    std::optional<std::uint64_t> stringsAt;
    for (const TSegment &segment : loaded) {
        // The table's address is mapped to a file offset through the first loaded segment whose
        // file bytes hold it; an address in memory-only bytes matches none.
        if (strings && *strings >= segment.address && *strings - segment.address < segment.fileSize) {
            std::uint64_t at = 0;
            if (qAddOverflow(segment.offset, *strings - segment.address, &at))
                refuseCut(name);
            stringsAt = at;
            break;
        }
    }
    if (!stringsAt)
        refuse(name, QStringLiteral("an ELF program whose library names are not in its loaded image"));
    // The table's full size must lie in the file; a size of 0 makes every name offset refused
    // below.
    const std::uint64_t stringsEnd = extentEnd(program, *stringsAt, stringsSize, 1, name);

    QStringList names;
    for (const std::uint64_t at : needed) {
        // An offset at or past the table's size would point outside it.
        if (at >= stringsSize)
            refuseCut(name);
        const char *begin = program.constData() + *stringsAt + at;
        const char *end = program.constData() + stringsEnd;
        // The search stops at the table's end, so an unterminated name is refused rather than read
        // past it.
        const char *nul = std::find(begin, end, '\0');
        if (nul == end)
            refuseCut(name);
        // Names are decoded as UTF-8.
        names << QString::fromUtf8(begin, qsizetype(nul - begin));
    }
    return names;
}

} // namespace ProgramImage
