#pragma once

#include "SealedQuest.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the tool says and does about sealed quests (`pack --seal`, and
// `check` and `play` of a sealed game); the format is the engine's.

// The sealed form of a checked quest document, at the default limits.
// ESealedQuestError when an entry has more answers than a sealed entry holds.
QByteArray sealedQuestOf(const QString &documentText);

// How long one guess takes at limits, measured once here on one core.
double secondsPerGuess(const TSealLimits &limits);

// One finding of the guess-cost estimate, per entry that has answers.
struct TGuessCost
{
    bool warning = false;  // found in under an hour
    QString text;
};

// For each entry but the last: how many guesses find its easiest answer and
// what they cost at secondsPerGuess; entries that accept any answer are named
// as open as the entry before them.
QList<TGuessCost> guessCosts(const QString &documentText, double secondsPerGuess);

// What check can say of a sealed quest without its answers: the lines to
// print, or ESealedQuestError when the sealed data is damaged.
QStringList sealedQuestSummary(const QByteArray &sealed);
