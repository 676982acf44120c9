#pragma once

#include <QString>

#include <cstdint>

// Where the code at address lives: the file name of its module (no
// directories) and its offset there. False when the platform cannot say.
bool codeModuleOf(const void *address, QString &module, std::uintptr_t &offset);

// The platform QT_QPA_PLATFORM asks for, without its options; empty for
// the default.
QString requestedPlatform();

// Why the platform did not start, in one line for standard error: said is what
// Qt said meanwhile, fatal its last word.
QString platformStartReason(const QString &said, const QString &fatal);
