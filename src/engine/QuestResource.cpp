/*
 * Returns the built-in quest resource, raising EResNotFound naming it when the platform lookup
 * finds none.
 */
#include "QuestResource.h"

#include "QuestError.h"

QByteArray readBuiltInQuestResource()
{
    const QString resourceName = QStringLiteral("questfile");
    if (std::optional<QByteArray> bytes = QuestResourceSystem::builtInResource(resourceName))
        return *std::move(bytes);
    throw EResNotFound(QStringLiteral("Resource %1 not found").arg(resourceName));
}
