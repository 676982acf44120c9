#pragma once

#include "PackedQuest.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>

// The two forms of program file a quest is packed into, read from their bytes
// alike on every system: the tool on Linux packs a Windows game too.
namespace ProgramImage {

// Headers that do not make a program of this kind: the file is not a game.
[[noreturn]] void refuse(const QString &name, const QString &what);
// A game whose headers or mark contradict each other: the file is damaged.
[[noreturn]] void refuseDamaged(const QString &name, const QString &what);

// Where the bytes [offset, offset + size) of the file end; refused when the
// sum wraps round or passes the end of the file. Every extent a header gives
// is checked here. format names the file's kind in the message.
std::uint64_t extentEnd(const QByteArray &bytes, std::uint64_t offset, std::uint64_t size, const QString &name,
                        const char *format);

// A little-endian structure of the file at offset.
template<typename T>
T structAt(const QByteArray &bytes, std::uint64_t offset, const QString &name, const char *format)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the headers are read in the host's byte order");
    extentEnd(bytes, offset, sizeof(T), name, format);
    T value;
    std::memcpy(&value, bytes.constData() + offset, sizeof(T));
    return value;
}

bool isElf(const QByteArray &program);
bool isPe(const QByteArray &program);
// The layout as the headers give it, or a refusal of headers that do not
// make a program; programLayout() checks it against the bytes.
TProgramLayout elfLayout(const QByteArray &program, const QString &name);
TProgramLayout peLayout(const QByteArray &program, const QString &name);

// The libraries a Linux program asks the dynamic loader for (its NEEDED
// entries), in their order; none for a static one. Refuses headers that
// point outside the file.
QStringList elfNeededLibraries(const QByteArray &program, const QString &name);

} // namespace ProgramImage
