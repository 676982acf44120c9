#include "QuestResource.h"

#include "QuestError.h"

#include <QDir>
#include <QFile>

// The resource system is case-sensitive; the quest resource is looked up the
// way a resource name is, ignoring letter case.
QByteArray readBuiltInQuestResource()
{
    const QString resourceName = QStringLiteral("questfile");
    const QDir root(QStringLiteral(":/"));
    const QStringList files = root.entryList(QDir::Files);
    for (const QString &name : files) {
        if (name.compare(resourceName, Qt::CaseInsensitive) != 0)
            continue;
        QFile file(root.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    throw EResNotFound(QStringLiteral("Resource %1 not found").arg(resourceName));
}
