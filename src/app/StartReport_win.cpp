#include "StartReport.h"

#include "ModuleFile_win.h"

#include <QDir>

using namespace Qt::StringLiterals;

bool codeModuleOf(const void *address, QString &module, std::uintptr_t &offset)
{
    const HMODULE handle = address ? moduleAt(address) : nullptr;
    const QString path = handle ? moduleFilePath(handle) : QString();
    if (path.isEmpty())
        return false;
    module = QDir::fromNativeSeparators(path).section(u'/', -1);
    // A module's handle is the address it is loaded at.
    offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(handle);
    return true;
}

// Windows always has a desktop: no display to name, no virtual one to suggest.
QString platformStartReason(const QString &said, const QString &fatal)
{
    Q_UNUSED(said);
    const QString platform = requestedPlatform();
    return u"the platform \"%1\" cannot start (%2)."_s
        .arg(platform.isEmpty() ? u"windows"_s : platform, fatal.section(u'\n', 0, 0).trimmed());
}
