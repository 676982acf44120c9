#pragma once

#include "QuestReader.h"

#include <QString>

#include <functional>

// One send of the chat: the echo of the typed text, the reader's reply,
// trimmed. The window's send button and questc play both send through it,
// so they cannot disagree. addLine gets each transcript text in order; the
// echo is added before the reader runs, so it stays when the reader fails.
void SendToQuest(TQuestReader &reader, const QString &text, const std::function<void(const QString &)> &addLine);

// The two halves of a send, for a window that runs a sealed quest's key
// derivation on another thread between them: the echo, then the reply,
// with the key the reader's derivationFor(text) gave (empty: none).
void EchoToQuest(const TQuestReader &reader, const QString &text, const std::function<void(const QString &)> &addLine);
void ReplyFromQuest(TQuestReader &reader, const QString &text, const QByteArray &derivedKey,
                    const std::function<void(const QString &)> &addLine);
