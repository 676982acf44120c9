// A Windows program (PE32+, x86-64): where its image ends and where its pack
// mark is. What follows the image (an overlay) is not loaded, which is where
// a quest goes.
#include "ProgramImage.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstddef>

namespace ProgramImage {

namespace {

constexpr const char *kFormat = "PE";
constexpr std::uint16_t kMachineAmd64 = 0x8664;
constexpr std::uint16_t kPe32Plus = 0x20b;
constexpr std::uint32_t kSecurityDirectory = 4;  // its address is a file offset

struct TCoffHeader
{
    std::uint16_t machine;
    std::uint16_t sectionCount;
    std::uint32_t timeStamp;
    std::uint32_t symbolTable;
    std::uint32_t symbolCount;
    std::uint16_t optionalHeaderSize;
    std::uint16_t characteristics;
};
static_assert(sizeof(TCoffHeader) == 20);

// The parts of the PE32+ optional header read here.
struct TOptionalHeader
{
    std::uint16_t magic;
    unsigned char skipped1[30];
    std::uint32_t sectionAlignment;   // at 32
    unsigned char skipped2[20];
    std::uint32_t imageSize;          // at 56
    std::uint32_t headersSize;        // at 60
    std::uint32_t checksum;           // at 64
    unsigned char skipped3[40];
    std::uint32_t directoryCount;     // at 108
};
static_assert(sizeof(TOptionalHeader) == 112);
static_assert(offsetof(TOptionalHeader, checksum) == 64);

std::uint64_t alignedUp(std::uint64_t value, std::uint64_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

struct TDataDirectory
{
    std::uint32_t address;
    std::uint32_t size;
};

struct TSection
{
    char name[8];
    std::uint32_t virtualSize;
    std::uint32_t virtualAddress;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
    std::uint32_t relocations;
    std::uint32_t lineNumbers;
    std::uint16_t relocationCount;
    std::uint16_t lineNumberCount;
    std::uint32_t characteristics;
};
static_assert(sizeof(TSection) == 40);

} // namespace

bool isPe(const QByteArray &program)
{
    return program.startsWith("MZ");
}

TProgramLayout peLayout(const QByteArray &program, const QString &name)
{
    const auto headerAt = structAt<std::uint32_t>(program, 0x3c, name, kFormat);
    if (structAt<std::uint32_t>(program, headerAt, name, kFormat) != 0x00004550)  // "PE\0\0"
        refuse(name, QCoreApplication::translate("questc", "not a program (an MZ file without a PE header)"));
    const auto coff = structAt<TCoffHeader>(program, std::uint64_t(headerAt) + 4, name, kFormat);
    const std::uint64_t optionalAt = std::uint64_t(headerAt) + 4 + sizeof(TCoffHeader);
    const auto optional = structAt<TOptionalHeader>(program, optionalAt, name, kFormat);
    if (coff.machine != kMachineAmd64 || optional.magic != kPe32Plus)
        refuse(name, QCoreApplication::translate("questc", "a Windows program for another kind of machine"));
    if (coff.optionalHeaderSize < sizeof(TOptionalHeader))
        refuse(name, QCoreApplication::translate("questc", "a PE file without the optional header of a program"));

    std::uint64_t end = 0;
    const auto extend = [&](std::uint64_t offset, std::uint64_t size) {
        if (size != 0)
            end = std::max(end, extentEnd(program, offset, size, name, kFormat));
    };
    extend(0, optional.headersSize);

    // A signature's certificates lie after the sections, outside the image.
    if (optional.directoryCount > kSecurityDirectory
        && coff.optionalHeaderSize >= sizeof(TOptionalHeader) + (kSecurityDirectory + 1) * sizeof(TDataDirectory)) {
        const auto security = structAt<TDataDirectory>(
            program, optionalAt + sizeof(TOptionalHeader) + kSecurityDirectory * sizeof(TDataDirectory), name, kFormat);
        extend(security.address, security.size);
    }
    // An unstripped program keeps its COFF symbols and their names after the sections.
    if (coff.symbolTable != 0) {
        const std::uint64_t strings = std::uint64_t(coff.symbolTable) + std::uint64_t(coff.symbolCount) * 18;
        extend(coff.symbolTable, std::uint64_t(coff.symbolCount) * 18);
        extend(strings, structAt<std::uint32_t>(program, strings, name, kFormat));
    }

    // The loader places the sections one after another from the headers on,
    // each at an address aligned to the section alignment; the program
    // reads its mark at the address its section has there.
    const std::uint32_t alignment = optional.sectionAlignment;
    if (alignment == 0 || (alignment & (alignment - 1)) != 0)
        refuseDamaged(name, QCoreApplication::translate("questc", "its section alignment (%1) is not a power of two; the program file is "
                                           "damaged").arg(alignment));
    std::uint64_t nextAddress = alignedUp(optional.headersSize, alignment);

    TProgramLayout layout;
    std::uint64_t markSections = 0;
    TSection mark{};
    // Whether a section is out of place, and whether the first such is the mark's.
    bool moved = false;
    bool markMoved = false;
    const std::uint64_t sectionsAt = optionalAt + coff.optionalHeaderSize;
    extend(sectionsAt, std::uint64_t(coff.sectionCount) * sizeof(TSection));
    char wanted[8] = {};
    std::memcpy(wanted, kPePackMarkSection, std::strlen(kPePackMarkSection));
    for (std::uint64_t i = 0; i < coff.sectionCount; ++i) {
        const auto section = structAt<TSection>(program, sectionsAt + i * sizeof(TSection), name, kFormat);
        extend(section.rawOffset, section.rawSize);
        const bool isMark = std::memcmp(section.name, wanted, sizeof wanted) == 0;
        if (section.virtualAddress != nextAddress && !moved) {
            moved = true;
            markMoved = isMark;
        }
        const std::uint32_t loadedSize = section.virtualSize != 0 ? section.virtualSize : section.rawSize;
        nextAddress = alignedUp(std::uint64_t(section.virtualAddress) + loadedSize, alignment);
        if (!isMark)
            continue;
        ++markSections;
        mark = section;
    }
    if (markSections == 0)
        refuse(name, QCoreApplication::translate("questc", "not an Osric Vantle program (it has no %1 section)")
                         .arg(QLatin1StringView(kPePackMarkSection)));
    if (markSections > 1)
        refuseDamaged(name, QCoreApplication::translate("questc", "it has %1 %2 sections, where a game has one; the program file is damaged")
                                .arg(markSections).arg(QLatin1StringView(kPePackMarkSection)));
    // The loader maps the section's file bytes to memory, so the mark the
    // program reads is the one at its file offset.
    if (mark.rawSize < sizeof(TPackMark) || mark.virtualSize < sizeof(TPackMark))
        refuseDamaged(name, QCoreApplication::translate("questc", "its %1 section is too small").arg(QLatin1StringView(kPePackMarkSection)));
    layout.markOffset = mark.rawOffset;
    if (markMoved)
        refuseDamaged(name, QCoreApplication::translate("questc", "its section headers and its loaded image disagree about where the %1 "
                                           "mark is; the program file is damaged")
                                .arg(QLatin1StringView(kPePackMarkSection)));
    if (moved || nextAddress != optional.imageSize)
        refuseDamaged(name, QCoreApplication::translate("questc", "its section headers do not lay out the image it loads; the program file "
                                           "is damaged"));
    layout.checksumOffset = optionalAt + offsetof(TOptionalHeader, checksum);
    layout.imageEnd = end;
    return layout;
}

} // namespace ProgramImage
