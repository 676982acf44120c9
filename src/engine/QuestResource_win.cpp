#include "QuestResource.h"

#include <windows.h>

// A raw data resource of the program's own module; FindResourceW ignores the
// letter case of the name, which the resource table holds in capitals.
std::optional<QByteArray> QuestResourceSystem::builtInResource(const QString &name)
{
    const HMODULE self = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(self, reinterpret_cast<const wchar_t *>(name.utf16()), RT_RCDATA);
    const HGLOBAL loaded = found ? LoadResource(self, found) : nullptr;
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return std::nullopt;
    return QByteArray(static_cast<const char *>(bytes), static_cast<qsizetype>(SizeofResource(self, found)));
}
