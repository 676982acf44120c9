#include "QuestResource.h"

#include <QDir>
#include <QFile>

// The resource system is case-sensitive; the quest resource is looked up the
// way a resource name is, ignoring letter case.
std::optional<QByteArray> QuestResourceSystem::builtInResource(const QString &resourceName)
{
    const QDir root(QStringLiteral(":/"));
    const QStringList files = root.entryList(QDir::Files);
    for (const QString &name : files) {
        if (name.compare(resourceName, Qt::CaseInsensitive) != 0)
            continue;
        QFile file(root.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return std::nullopt;
}
