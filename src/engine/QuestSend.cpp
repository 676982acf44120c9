#include "QuestSend.h"

#include "TextUtil.h"

void SendToQuest(TQuestReader &reader, const QString &text, const std::function<void(const QString &)> &addLine)
{
    // Between calls FIndex > 1 holds only while awaiting an answer or once
    // finished, and a finished chat sends nothing, so the clause never
    // decides; it stays because the window's rule has always been written so.
    if ((reader.Index() > 1 || reader.State() == qsAwaitAnswer) && !text.isEmpty())
        addLine(QStringLiteral("Vemo - ") + text);
    const QString reply = trimText(reader.Process(text));
    if (!reply.isEmpty())
        addLine(reply);
}
