#pragma once

#include "QuestSource.h"

#include <QString>

// A quest file or a game, read as the tool's commands read it: the quest's
// source (for a game, the quest packed into it), or why there is none. For
// programs that show a quest instead of printing what the tool says.
struct TQuestFileRead
{
    TQuestSource source;
    bool game = false;     // the file is a game; source is the quest packed into it
    bool builtIn = false;  // a game without a packed quest
    // Why nothing was read (the file, its size, a damaged packed quest), as the tool says it.
    QString failure;
};

TQuestFileRead readQuestOrGame(const QString &fileName);
