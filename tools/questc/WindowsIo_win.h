#pragma once

// For the Windows implementations only.

#include <QByteArrayView>
#include <QString>

#include <windows.h>

// The system's own words for a Windows error code.
QString windowsError(DWORD error);

// Writes all of bytes to handle, going on after a short write:
// ERROR_SUCCESS, or the error of the failure.
DWORD writeAllToHandle(HANDLE handle, QByteArrayView bytes);

// A file name as the wide calls take it, with the system's separators.
std::wstring wideName(const QString &name);
