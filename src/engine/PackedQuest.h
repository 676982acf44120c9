#pragma once

#include "QuestError.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// A quest packed into a finished program by `osricvantle-quest pack`.
//
// The program carries a small mark in an ELF section of its own; the quest
// (its resource form) is appended after the ELF image. The mark says whether
// the program is packed and, if so, where the quest starts, how long it is and
// its SHA-256. Because the mark is part of the loaded image, an unpacked
// program learns that it is unpacked without reading its file, and a packed
// one whose quest was cut off (by `strip`, a truncated copy, ...) still knows
// that it should have one.

// The quest packed into the program is missing, cut short or altered.
class EPackedQuestError : public EQuestError
{
public:
    using EQuestError::EQuestError;
    // "name: reason", the reason kept for a message of another form.
    EPackedQuestError(const QString &name, const QString &reason)
        : EQuestError(name + QStringLiteral(": ") + reason), FReason(reason)
    {
    }

    const QString &reason() const noexcept { return FReason; }

private:
    QString FReason;
};

// The file is not a program that carries a pack mark (not an ELF or PE
// program of this machine, or one without the mark's section).
class ENotAGameError : public EPackedQuestError
{
public:
    using EPackedQuestError::EPackedQuestError;
};

// The mark's section: its own name in a Linux program; in a Windows one a
// name of at most 8 characters, all that a PE section header holds.
inline constexpr const char *kPackMarkSection = ".osricvantle_pack";
inline constexpr const char *kPePackMarkSection = ".ovpack";

struct TPackMark
{
    char magic[16];
    std::uint32_t version;
    std::uint32_t state;   // kUnpacked or kPacked; any other value is damage
    std::uint64_t offset;  // where the quest starts in the program file
    std::uint64_t length;  // its size in bytes; the file ends right after it
    unsigned char sha256[32];
};
static_assert(sizeof(TPackMark) == 72);

inline constexpr char kPackMagic[16] = {'O', 's', 'r', 'i', 'c', 'V', 'a', 'n',
                                        't', 'l', 'e', 'P', 'a', 'c', 'k', '\0'};
inline constexpr std::uint32_t kPackVersion = 1;
inline constexpr std::uint32_t kUnpacked = 0x454e4f4e; // "NONE"
inline constexpr std::uint32_t kPacked = 0x4b434150;   // "PACK"
// The largest quest file the tool reads. The document it holds is no
// larger (Windows-1251 takes at most as many bytes as UTF-8 or Base64), so
// every quest the tool accepts fits the bound on a packed quest.
inline constexpr std::uint64_t kMaxQuestFile = 16u * 1024 * 1024;
// The size of the resource form of a document of `bytes` bytes: Base64 in
// lines of 76 characters joined by CR LF.
constexpr std::uint64_t questResourceSize(std::uint64_t bytes)
{
    const std::uint64_t characters = (bytes + 2) / 3 * 4;
    return characters == 0 ? 0 : characters + 2 * ((characters - 1) / 76);
}
inline constexpr std::uint64_t kMaxPackedQuest = questResourceSize(kMaxQuestFile);

TPackMark unpackedMark();

// Where a program's parts are: the end of its image (every header table,
// section and segment, each inside the file), the file offset of its pack
// mark (wholly inside the image) and, in a PE file, of its checksum. Throws
// ENotAGameError with a message naming `name` when the bytes are not a
// program of this machine with a mark, EPackedQuestError when its headers
// are damaged (more than one mark section among them).
struct TProgramLayout
{
    std::uint64_t imageEnd = 0;
    std::uint64_t markOffset = 0;
    std::uint64_t checksumOffset = 0;  // 0: the format has none
};
TProgramLayout programLayout(const QByteArray &program, const QString &name);

// The program's image (a quest packed into it dropped) with its mark saying
// that it carries `quest`, followed by `quest`; a PE file's checksum is that
// of the bytes returned.
QByteArray programWithQuest(const QByteArray &program, const QByteArray &quest, const QString &name);

// Reads the mark that `programWithQuest` wrote, from the file's bytes.
TPackMark packMarkOf(const QByteArray &program, const QString &name);

// Checks a mark against the program file it belongs to: the quest when the
// program is packed and intact, an empty array when it is not packed. Throws
// EPackedQuestError when the mark or the quest is damaged.
QByteArray packedQuestOf(const TPackMark &mark, const QByteArray &program, const QString &name);

// The refusal of a packed quest that is damaged in the way `what` says.
[[noreturn]] void refuseDamagedPackedQuest(const QString &name, const QString &what);


// The quest packed into the program file `program`, read the one way the
// game and the tool both read it: its layout, the mark there and the quest
// it points to; empty when the program is not packed. `loaded`, when given,
// is the running program's own mark, which the file's must equal. Throws as
// programLayout and packedQuestOf do.
QByteArray questPackedInto(const QByteArray &program, const QString &name, const TPackMark *loaded = nullptr);

// The standard PE checksum of a file: its 16-bit little-endian words
// (the checksum field itself read as zero) summed with end-around carry,
// plus the file's length.
std::uint32_t peChecksum(const QByteArray &file, std::uint64_t checksumOffset);

// What the program calls once at start, before its application object:
// reads its own file as questPackedInto does and, if it carries a packed
// quest, makes it the quest resource in place of the built-in one. Throws
// EPackedQuestError when the file is damaged; an unpacked game that cannot
// read its own file plays its built-in quest.
void usePackedQuest();
