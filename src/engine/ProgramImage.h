#pragma once

#include "PackedQuest.h"

#include <QCoreApplication>
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

// The two forms of program file a quest is packed into, read from their bytes
// alike on every system: the tool on Linux packs a Windows game too.
namespace ProgramImage {

[[noreturn]] void refuse(const QString &name, const QString &what);

// A little-endian structure of the file at offset; format names the file's
// kind in the message when the file is too short for it.
template<typename T>
T structAt(const QByteArray &bytes, std::uint64_t offset, const QString &name, const char *format)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the headers are read in the host's byte order");
    if (offset > std::uint64_t(bytes.size()) || sizeof(T) > std::uint64_t(bytes.size()) - offset)
        refuse(name, QCoreApplication::translate("questc", "the %1 image is cut short (its headers point past the end of the file)")
                         .arg(QLatin1StringView(format)));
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

} // namespace ProgramImage
