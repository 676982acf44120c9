#include "OwnProgramFile.h"

#include <QDir>

#include <windows.h>

#include <vector>

namespace {

// The file the module holding address was loaded from.
QString modulePath(const void *address)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        module = nullptr;
    // A path may be longer than MAX_PATH; the call says so by filling the buffer.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, buffer.data(), DWORD(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return QString::fromWCharArray(buffer.data(), qsizetype(length));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

TOwnProgramFile openOwnProgramFile(QFile &file, const void *addressInImage)
{
    TOwnProgramFile result;
    const QString path = modulePath(addressInImage);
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
