#include "StandardDescriptors.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// The handle the system gave for one standard stream, if it is a usable one.
bool hasHandle(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    SetLastError(NO_ERROR);
    return GetFileType(handle) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
}

} // namespace

// A program started without a console, or with its handles closed, has
// streams on no handle: the CRT's descriptors are not open and writes fail.
std::bitset<3> openClosedStandardDescriptors()
{
    struct TStream
    {
        DWORD handle;
        std::FILE *file;
        const char *mode;
    };
    const TStream streams[] = {{STD_INPUT_HANDLE, stdin, "r"}, {STD_OUTPUT_HANDLE, stdout, "w"}, {STD_ERROR_HANDLE, stderr, "w"}};
    std::bitset<3> closed;
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        const TStream &stream = streams[descriptor];
        if (hasHandle(stream.handle))
            continue;
        closed.set(descriptor);
        // The descriptor first: _open takes the lowest free number, which may not be this one.
        const int null = _open("NUL", descriptor == 0 ? _O_RDONLY : _O_WRONLY);
        if (null < 0)
            continue;
        if (null != descriptor) {
            _dup2(null, descriptor);
            _close(null);
        }
        SetStdHandle(stream.handle, reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)));
        // A stream that was on no descriptor at all is opened anew.
        if (_fileno(stream.file) != descriptor)
            std::freopen("NUL", stream.mode, stream.file);
    }
    return closed;
}
