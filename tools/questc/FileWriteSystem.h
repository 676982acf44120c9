#pragma once

// For the FileWrite implementations only: the system's part of
// writeFileReplacing (FileWrite.cpp), one file per system.

#include "FileReadSystem.h"
#include "FileWrite.h"

namespace FileWriteSystem {
// writeFileReplacing for a name that is not empty.
std::optional<QString> writeFileReplacing(const QString &path, QByteArrayView bytes, std::optional<mode_t> mode);
} // namespace FileWriteSystem
