#pragma once

// The smallest programs the pack carrier reads, made byte by byte: an ELF and
// a PE file holding only headers, a loaded image and the mark's section, with
// where their fields stand, for tests to damage.

#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace ProgramFixture {

inline void put(QByteArray &bytes, qsizetype at, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

inline std::uint64_t get(const QByteArray &bytes, qsizetype at, int size)
{
    std::uint64_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= std::uint64_t(static_cast<unsigned char>(bytes.at(at + i))) << (8 * i);
    return value;
}

// The mark of a program that carries no quest.
inline QByteArray unpackedMarkBytes()
{
    QByteArray mark(72, '\0');
    std::memcpy(mark.data(), "OsricVantlePack", 16);
    put(mark, 16, 1, 4);
    put(mark, 20, 0x454e4f4e, 4);  // "NONE"
    return mark;
}

struct TElf
{
    QByteArray bytes;
    qsizetype segmentHeader = 0;  // the one PT_LOAD program header
    qsizetype markHeader = 0;     // the mark section's header
    qsizetype otherHeader = 0;    // the header of a PROGBITS section beside it
    qsizetype mark = 0;           // the mark's bytes, the last thing in the file
};

// ELF header, one PT_LOAD segment over the whole file, the section names,
// the section headers (null, names, .data, the mark's), then the mark.
inline TElf elf()
{
    constexpr qsizetype segmentsAt = 64;
    constexpr qsizetype namesAt = 120;
    const QByteArray names("\0.shstrtab\0.data\0.osricvantle_pack\0", 35);
    constexpr qsizetype dataAt = 160;
    constexpr qsizetype sectionsAt = 176;
    constexpr qsizetype markAt = sectionsAt + 4 * 64;
    constexpr std::uint64_t base = 0x400000;
    TElf elf;
    QByteArray &b = elf.bytes;
    b = QByteArray(markAt + 72, '\0');
    std::memcpy(b.data(), "\x7f" "ELF\x02\x01\x01", 7);
    put(b, 16, 2, 2);       // ET_EXEC
    put(b, 18, 62, 2);      // x86-64
    put(b, 20, 1, 4);
    put(b, 32, segmentsAt, 8);
    put(b, 40, sectionsAt, 8);
    put(b, 52, 64, 2);
    put(b, 54, 56, 2);
    put(b, 56, 1, 2);
    put(b, 58, 64, 2);
    put(b, 60, 4, 2);
    put(b, 62, 1, 2);       // the names are section 1

    elf.segmentHeader = segmentsAt;
    put(b, segmentsAt, 1, 4);                   // PT_LOAD
    put(b, segmentsAt + 16, base, 8);           // p_vaddr
    put(b, segmentsAt + 32, b.size(), 8);       // p_filesz
    put(b, segmentsAt + 40, b.size(), 8);       // p_memsz

    std::memcpy(b.data() + namesAt, names.constData(), names.size());
    std::memcpy(b.data() + dataAt, "sixteen bytes ..", 16);
    const auto section = [&b](int index, std::uint32_t name, std::uint32_t type, std::uint64_t offset,
                              std::uint64_t size) {
        const qsizetype at = sectionsAt + index * 64;
        put(b, at, name, 4);
        put(b, at + 4, type, 4);
        put(b, at + 16, base + offset, 8);
        put(b, at + 24, offset, 8);
        put(b, at + 32, size, 8);
        return at;
    };
    section(1, 1, 3, namesAt, names.size());
    elf.otherHeader = section(2, 11, 1, dataAt, 16);
    elf.markHeader = section(3, 17, 1, markAt, 72);
    elf.mark = markAt;
    std::memcpy(b.data() + markAt, unpackedMarkBytes().constData(), 72);
    return elf;
}

struct TPe
{
    QByteArray bytes;
    qsizetype optionalHeader = 0;
    qsizetype textHeader = 0;  // the section header of .text
    qsizetype markHeader = 0;  // of .ovpack
    qsizetype mark = 0;
};

// MZ stub, PE32+ headers for x86-64 with 16 data directories, .text and
// .ovpack one page each in memory and 512 bytes each in the file.
inline TPe pe()
{
    constexpr qsizetype peAt = 0x40;
    constexpr qsizetype optionalAt = peAt + 24;
    constexpr qsizetype optionalSize = 112 + 16 * 8;
    constexpr qsizetype sectionsAt = optionalAt + optionalSize;
    TPe pe;
    QByteArray &b = pe.bytes;
    b = QByteArray(0x600, '\0');
    std::memcpy(b.data(), "MZ", 2);
    put(b, 0x3c, peAt, 4);
    std::memcpy(b.data() + peAt, "PE\0\0", 4);
    put(b, peAt + 4, 0x8664, 2);
    put(b, peAt + 6, 2, 2);               // sections
    put(b, peAt + 20, optionalSize, 2);
    put(b, peAt + 22, 0x22, 2);
    pe.optionalHeader = optionalAt;
    put(b, optionalAt, 0x20b, 2);
    put(b, optionalAt + 32, 0x1000, 4);   // section alignment
    put(b, optionalAt + 36, 0x200, 4);    // file alignment
    put(b, optionalAt + 56, 0x3000, 4);   // size of image
    put(b, optionalAt + 60, 0x200, 4);    // size of headers
    put(b, optionalAt + 108, 16, 4);
    const auto section = [&b](int index, const char *name, std::uint32_t virtualSize, std::uint32_t address,
                              std::uint32_t rawOffset) {
        const qsizetype at = sectionsAt + index * 40;
        std::memcpy(b.data() + at, name, std::strlen(name));
        put(b, at + 8, virtualSize, 4);
        put(b, at + 12, address, 4);
        put(b, at + 16, 0x200, 4);
        put(b, at + 20, rawOffset, 4);
        return at;
    };
    pe.textHeader = section(0, ".text", 0x10, 0x1000, 0x200);
    pe.markHeader = section(1, ".ovpack", 72, 0x2000, 0x400);
    pe.mark = 0x400;
    std::memcpy(b.data() + 0x200, "\xc3", 1);
    std::memcpy(b.data() + pe.mark, unpackedMarkBytes().constData(), 72);
    return pe;
}

} // namespace ProgramFixture
