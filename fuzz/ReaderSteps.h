#pragma once

#include "FuzzCheck.h"
#include "QuestReader.h"

#include <QString>

// What a reader of either form promises of one call that returned a reply:
// the index moves by one at most and only forwards, a finished reader does
// nothing, and between calls it awaits an answer to an entry before the last.
inline void requireReaderStep(qint32 indexBefore, TQuestState stateBefore, qint32 index, TQuestState state,
                              const QString &reply, qint32 entries)
{
    if (stateBefore == qsFinished) {
        require(reply.isEmpty() && state == qsFinished && index == indexBefore, "a finished reader does nothing");
        return;
    }
    const qint32 moved = index - indexBefore;
    require(moved == 0 || moved == 1, "the index moves by one at most and only forwards");
    if (stateBefore == qsStart)
        require(index == 0, "the first call shows the first entry");
    if (state == qsFinished)
        require(index == entries - 1, "the reader finishes at the last entry");
    else
        require(state == qsAwaitAnswer && index < entries - 1,
                "between calls the reader awaits an answer to an entry before the last");
}

// A call that raised its own error has still moved the index by one at most.
inline void requireFailedStep(qint32 indexBefore, qint32 index)
{
    require(index - indexBefore == 0 || index - indexBefore == 1, "a failed call moves the index by one at most");
}
