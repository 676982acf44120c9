#pragma once

#include "QuestReader.h"

#include <QString>

#include <functional>

// One send of the chat: the echo of the typed text, the reader's reply,
// trimmed. The window's send button and questc play both send through it,
// so they cannot disagree. addLine gets each transcript text in order; the
// echo is added before the reader runs, so it stays when the reader fails.
void SendToQuest(TQuestReader &reader, const QString &text, const std::function<void(const QString &)> &addLine);
