/*
 * Builds an engine error, keeping a UTF-8 copy for what() and the caller's return address.
 */
#include "QuestError.h"

EQuestError::EQuestError(const QString &message)
    : FMessage(message), FUtf8(message.toUtf8()), FAddress(__builtin_return_address(0))
{
}
