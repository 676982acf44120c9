#include "QuestResource.h"

#include "QuestError.h"

#include <windows.h>

// A raw data resource of the program's own module; FindResourceW ignores the
// letter case of the name, which the resource table holds in capitals.
QByteArray readBuiltInQuestResource()
{
    const HMODULE self = GetModuleHandleW(nullptr);
    const HRSRC found = FindResourceW(self, L"questfile", RT_RCDATA);
    const HGLOBAL loaded = found ? LoadResource(self, found) : nullptr;
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        throw EResNotFound(QStringLiteral("Resource %1 not found").arg(QStringLiteral("questfile")));
    return QByteArray(static_cast<const char *>(bytes), static_cast<qsizetype>(SizeofResource(self, found)));
}
