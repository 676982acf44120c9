/*
 * Refuses an empty path with its own message and leaves every other write to the system's
 * implementation.
 */
#include "FileWrite.h"

#include "FileWriteSystem.h"

#include <QCoreApplication>

std::optional<QString> writeFileReplacing(const QString &path, QByteArrayView bytes, std::optional<mode_t> mode)
{
    if (path.isEmpty())
        return QCoreApplication::translate("questc", "empty file name");
    return FileWriteSystem::writeFileReplacing(path, bytes, mode);
}
