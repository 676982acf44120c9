#include "ProgramFile.h"

#include <QFile>

#include <cerrno>

namespace {

const QString kSelf = QStringLiteral("/proc/self/exe");

} // namespace

QString programFilePath()
{
    const QString target = QFile::symLinkTarget(kSelf);
    return target.isEmpty() ? kSelf : target;
}

QString programFileToOpen()
{
    return kSelf;
}

QString programShortName()
{
    return QString::fromLocal8Bit(program_invocation_short_name);
}
