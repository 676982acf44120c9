#include "QuestSend.h"

#include "TextUtil.h"

void EchoToQuest(const TQuestReader &reader, const QString &text, const std::function<void(const QString &)> &addLine)
{
    // Between calls FIndex > 1 holds only while awaiting an answer or once
    // finished, and a finished chat sends nothing, so the clause never
    // decides; it stays because the window's rule has always been written so.
    if ((reader.Index() > 1 || reader.State() == qsAwaitAnswer) && !text.isEmpty())
        addLine(QStringLiteral("Vemo - ") + text);
}

void ReplyFromQuest(TQuestReader &reader, const QString &text, const QByteArray &derivedKey,
                    const std::function<void(const QString &)> &addLine)
{
    const QString reply = trimText(derivedKey.isEmpty() ? reader.Process(text) : reader.Process(text, derivedKey));
    if (!reply.isEmpty())
        addLine(reply);
}

void SendToQuest(TQuestReader &reader, const QString &text, const std::function<void(const QString &)> &addLine)
{
    EchoToQuest(reader, text, addLine);
    ReplyFromQuest(reader, text, QByteArray(), addLine);
}
