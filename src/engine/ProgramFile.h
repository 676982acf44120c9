#pragma once

#include <QString>

// The file this program was loaded from, for messages.
QString programFilePath();
// A path that opens that same file for reading. On Linux /proc/self/exe,
// which stays the loaded file even when its path has been replaced since.
QString programFileToOpen();
// The program's name as it was called, without directories, for messages.
QString programShortName();
