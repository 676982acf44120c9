#include "QuestError.h"

EQuestError::EQuestError(const QString &message)
    : FMessage(message), FUtf8(message.toUtf8())
{
}
