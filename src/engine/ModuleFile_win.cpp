/*
 * Maps an address to its loaded module and a module to its file path, with a buffer that grows
 * until the whole path fits.
 */
#include "ModuleFile_win.h"

#include <string>

HMODULE moduleAt(const void *address)
{
    HMODULE module = nullptr;
    // UNCHANGED_REFCOUNT leaves the module's reference count as it was, so the returned handle
    // needs no release.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return nullptr;
    return module;
}

QString moduleFilePath(HMODULE module)
{
    // The call says the name did not fit by filling the whole buffer.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (size == 0)
            return {};
        if (size < buffer.size())
            return QString::fromWCharArray(buffer.data(), size);
        buffer.resize(buffer.size() * 2);
    }
}
