#pragma once

#include "FileRead.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// `pack QUEST -o PROGRAM [--program PATH]`: a copy of the game that carries
// another quest, made without a compiler.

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

// Writes OUTPUT: the program at programPath carrying questResource (the form
// `encode` writes) in place of its own quest, with the program's file mode.
// An existing OUTPUT is replaced only by a complete result, and never when
// it is the quest file or the program itself (by identity, through links).
// Returns what failed, or nothing.
std::optional<QString> writePackedProgram(const QByteArray &questResource, const TFileRead &questFile,
                                          const QString &questPath, const QString &programPath,
                                          const QString &outputPath);
