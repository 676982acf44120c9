#pragma once

// For the Windows implementations only.

#include <QString>

#include <windows.h>

// The loaded module (the program or a DLL) whose image holds address, or
// null when none does.
HMODULE moduleAt(const void *address);

// The file a module was loaded from (null: the program's own), with the
// system's separators; empty when Windows does not say. Paths longer than
// MAX_PATH are read whole.
QString moduleFilePath(HMODULE module);
