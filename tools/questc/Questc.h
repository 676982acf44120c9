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
};

enum TQuestcExit : int { qeOk = 0, qeProblems = 1, qeUsage = 2 };

// Runs questc with its arguments (without the program name) and returns the exit code.
int runQuestc(const QStringList &arguments, const TQuestcIo &io);
