#pragma once

#include "FileRead.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// `pack QUEST -o PROGRAM [--program PATH]`: a copy of the game that carries
// another quest, made without a compiler.

// The largest game the tool reads or writes: the largest build of the game
// (the portable one as built, 37 MB) with the largest quest (its resource
// form, 22 MiB) is 57 MiB, and a sanitizer build of a test program is
// larger than the game. A file that starts as a program is read up to
// this; anything larger is refused before it is read.
inline constexpr qsizetype kMaxGameFile = qsizetype(96) * 1024 * 1024;

// The help text, with TOOL standing for the name the tool was called by.
QString packHelp(const QString &tool);

struct TPackOptions
{
    QString quest;
    QString output;
    QString program;  // empty: the game installed beside the tool
    bool help = false;
    bool seal = false;  // --seal: the sealed form instead of the resource form
};

// The options, or what is wrong with them.
std::variant<TPackOptions, QString> parsePackArguments(const QStringList &arguments);

// The game that `pack` copies by default: the portable game where the
// install put one, else the game, relative to the folder that holds the tool.
// For an output named *.exe, the Windows game.
// An output name players on Windows start: it ends in .exe, in any letter case.
bool isWindowsGameName(const QString &output);

QString defaultPackedProgram(const QString &toolFolder, const QString &output);

// What pack wrote: a game for which system, and the Qt libraries that a
// Linux game asks the system for (players without Qt cannot start it).
struct TPackedProgram
{
    bool windows = false;
    QStringList qtLibraries;
};

// Writes OUTPUT: the program at programPath carrying questResource (the form
// `encode` writes) in place of its own quest, with the program's file mode.
// An existing OUTPUT is replaced only by a complete result, and never when
// it is the quest file or the program itself (by identity, through links).
// A Linux game is never written to a name ending in .exe, nor a Windows
// game to one that does not. Returns what was written, or what failed.
std::variant<TPackedProgram, QString> writePackedProgram(const QByteArray &questResource, const TFileRead &questFile,
                                                         const QString &questPath, const QString &programPath,
                                                         const QString &outputPath);
