#pragma once

// For the Windows implementations only.

#include <QString>

#include <windows.h>

// The system's own words for a Windows error code.
QString windowsError(DWORD error);

// A file name as the wide calls take it, with the system's separators.
std::wstring wideName(const QString &name);
