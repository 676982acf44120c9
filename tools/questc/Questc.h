#pragma once

#include "StandardStreams.h"

#include <QDateTime>
#include <QIODevice>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a run of questc talks to. main() wires the terminal; tests wire buffers.
struct TQuestcIo
{
    // The next line of standard input without its line end, its end, or why
    // there is no line.
    std::function<TInputLine()> readLine;
    QIODevice *out = nullptr;
    QIODevice *err = nullptr;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QLocale locale = QLocale::system();
    // The name the tool was called by, for its help and usage messages, and
    // the folder it lies in, where pack looks for the game.
    QString program = QStringLiteral("questc");
    QString folder;
    // The tool as a suggested command line starts it; empty for program.
    QString command;
};

enum TQuestcExit : int { qeOk = 0, qeProblems = 1, qeUsage = 2 };

// Runs questc with its arguments (without the program name) and returns the exit code.
int runQuestc(const QStringList &arguments, const TQuestcIo &io);

// What a start does. In a console of its own (Explorer's: a double click,
// files dropped on the tool) no one can type a command, and the window
// closes at the end: a start without arguments explains how to use the
// tool, and files given without a command are checked. Packing, which
// writes a file, is only ever done when asked for.
enum class TConsoleStart { Command, Guide, CheckDropped };
TConsoleStart consoleStart(bool ownConsole, const QStringList &arguments);

// Runs a start of that kind, the exit code as runQuestc's.
int runQuestcStart(TConsoleStart start, const QStringList &arguments, const TQuestcIo &io);

// The line that keeps a console of its own open until a key is pressed.
QString pressAnyKeyText();
