// A Windows program (PE32+, x86-64): where its image ends and where its pack
// mark is. What follows the image (an overlay) is not loaded, which is where
// a quest goes.
#include "ProgramImage.h"

#include <QCoreApplication>
#include <algorithm>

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
    unsigned char skipped1[58];
    std::uint32_t headersSize;        // at 60
    unsigned char skipped2[44];
    std::uint32_t directoryCount;     // at 108
};
static_assert(sizeof(TOptionalHeader) == 112);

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

    std::uint64_t end = optional.headersSize;
    const auto extend = [&end](std::uint64_t offset, std::uint64_t size) { end = std::max(end, offset + size); };

    // A signature's certificates lie after the sections, outside the image.
    if (optional.directoryCount > kSecurityDirectory
        && coff.optionalHeaderSize >= sizeof(TOptionalHeader) + (kSecurityDirectory + 1) * sizeof(TDataDirectory)) {
        const auto security = structAt<TDataDirectory>(
            program, optionalAt + sizeof(TOptionalHeader) + kSecurityDirectory * sizeof(TDataDirectory), name, kFormat);
        if (security.size != 0)
            extend(security.address, security.size);
    }
    // An unstripped program keeps its COFF symbols and their names after the sections.
    if (coff.symbolTable != 0) {
        const std::uint64_t strings = std::uint64_t(coff.symbolTable) + std::uint64_t(coff.symbolCount) * 18;
        extend(strings, structAt<std::uint32_t>(program, strings, name, kFormat));
    }

    TProgramLayout layout;
    bool found = false;
    const std::uint64_t sectionsAt = optionalAt + coff.optionalHeaderSize;
    char wanted[8] = {};
    std::memcpy(wanted, kPePackMarkSection, std::strlen(kPePackMarkSection));
    for (std::uint64_t i = 0; i < coff.sectionCount; ++i) {
        const auto section = structAt<TSection>(program, sectionsAt + i * sizeof(TSection), name, kFormat);
        extend(sectionsAt + (i + 1) * sizeof(TSection), 0);
        extend(section.rawOffset, section.rawSize);
        if (std::memcmp(section.name, wanted, sizeof wanted) != 0)
            continue;
        // The loader maps the section's file bytes to memory, so the mark
        // the program reads is the one at its file offset.
        if (section.rawSize < sizeof(TPackMark) || section.virtualSize < sizeof(TPackMark))
            refuse(name, QCoreApplication::translate("questc", "its %1 section is too small").arg(QLatin1StringView(kPePackMarkSection)));
        layout.markOffset = section.rawOffset;
        found = true;
    }
    if (!found)
        refuse(name, QCoreApplication::translate("questc", "not an Osric Vantle program (it has no %1 section)")
                         .arg(QLatin1StringView(kPePackMarkSection)));
    layout.imageEnd = end;
    return layout;
}

} // namespace ProgramImage
