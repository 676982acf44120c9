#include "StartReport.h"

#include <QDir>

#include <string>
#include <windows.h>

using namespace Qt::StringLiterals;

bool codeModuleOf(const void *address, QString &module, std::uintptr_t &offset)
{
    HMODULE handle = nullptr;
    if (!address
        || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCWSTR>(address), &handle))
        return false;
    std::wstring name(MAX_PATH, L'\0');
    DWORD size = 0;
    while ((size = GetModuleFileNameW(handle, name.data(), static_cast<DWORD>(name.size()))) == name.size())
        name.resize(name.size() * 2);
    if (size == 0)
        return false;
    module = QDir::fromNativeSeparators(QString::fromWCharArray(name.data(), size)).section(u'/', -1);
    // A module's handle is the address it is loaded at.
    offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(handle);
    return true;
}

// Windows always has a desktop: no display to name, no virtual one to suggest.
QString platformStartReason(const QString &said, const QString &fatal)
{
    Q_UNUSED(said);
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(u':', 0, 0).section(u';', 0, 0);
    return u"the platform \"%1\" cannot start (%2)."_s
        .arg(platform.isEmpty() ? u"windows"_s : platform, fatal.section(u'\n', 0, 0).trimmed());
}
