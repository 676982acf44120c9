#pragma once

// For the FileRead implementations only: what each system does for
// readFileBounded (FileRead.cpp), one file per system.

#include "FileRead.h"

#include <QString>

#include <cstdint>
#include <optional>

// Why a name was refused before a byte was read.
enum class TFileRefusal { None, Directory, NotRegular };

// A file opened for reading, or why it was not.
struct TOpenedFile
{
    std::intptr_t handle = -1;  // a descriptor or a HANDLE; -1 when not opened
    QString error;              // the system's words for a failed open
    TFileRefusal refusal = TFileRefusal::None;
    std::optional<TFileIdentity> identity;
    unsigned mode = 0;
    std::optional<qint64> size;  // where the system knows it beforehand
};

// The one wording of a refusal that both reading and writing give.
QString directoryMessage();

namespace FileReadSystem {
std::optional<TFileIdentity> identityOf(const QString &name);
// Opens name for reading, refusing what kind does not take. On a refusal
// or an error the handle is -1.
TOpenedFile open(const QString &name, TFileKind kind);
// One read: the byte count, 0 at the end, or -1 with error set.
qint64 readSome(std::intptr_t handle, char *into, qint64 size, QString &error);
void close(std::intptr_t handle);
} // namespace FileReadSystem
