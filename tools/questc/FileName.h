#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes. A name from the command line keeps each byte that
// is not UTF-8 as the lone surrogate U+DC80 + byte, so that it can be opened
// again exactly; fileNameBytes() gives the bytes back.
QString fileNameFromArgument(const char *argument);
QByteArray fileNameBytes(const QString &name);

// How a system's users write a name on a command line.
enum class TNameStyle {
    Posix,   // a POSIX shell
    Windows  // cmd and PowerShell alike
};
#ifdef Q_OS_WIN
inline constexpr TNameStyle kSystemNameStyle = TNameStyle::Windows;
#else
inline constexpr TNameStyle kSystemNameStyle = TNameStyle::Posix;
#endif

// A name as messages show it: as it is when that is unambiguous, otherwise
// in single quotes with C escapes (\n, \t, \xNN for a byte that is not
// UTF-8, \\ and \'), so that a line break in a name cannot fake a line.
// In the Windows style a backslash is the separator it is there, and a name
// that cmd or PowerShell would split or read specially is in double quotes,
// so that it can be pasted into a command line; a name no Windows file can
// have (a control character, a double quote) is escaped as above.
QString shownFileName(const QString &name, TNameStyle style = kSystemNameStyle);

// The command that starts the Windows tool at toolPath, as cmd and
// PowerShell both run it from currentFolder: ".\\NAME" in its own folder
// (PowerShell runs nothing from the current folder by its name alone),
// otherwise its full path, or shortToolPath (the 8.3 form, where there is
// one) when the full path would need quotes, which PowerShell does not run.
QString windowsToolCommand(const QString &toolPath, const QString &currentFolder, const QString &shortToolPath);
