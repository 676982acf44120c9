/*
 * On Windows the program's file is the module holding the given address. It is opened read-only
 * and its name shown with native separators. An unknown path or a failed open is reported in
 * problem.
 */
#include "OwnProgramFile.h"

#include "ModuleFile_win.h"

#include <QDir>

TOwnProgramFile openOwnProgramFile(QFile &file, const void *addressInImage)
{
    TOwnProgramFile result;
    const QString path = moduleFilePath(moduleAt(addressInImage));
    if (path.isEmpty()) {
        result.name = QStringLiteral("this program");
        result.problem = QStringLiteral("Windows does not say which file it was started from");
        return result;
    }
    result.name = QDir::toNativeSeparators(path);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        result.problem = file.errorString();
    return result;
}
