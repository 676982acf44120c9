# cmake -DOBJDUMP=... -DPROGRAMS="a.exe;b.exe" -P SelfContained.cmake
# Each program must import only DLLs that every Windows 10 has: no Qt, no
cmake_minimum_required(VERSION 3.25)
# C++ runtime, no libgcc, no winpthread, nothing to ship beside it.
set(system_dlls
    advapi32 authz comdlg32 d3d9 d3d11 dwmapi dxgi gdi32 imm32 kernel32 msvcrt netapi32 ole32 oleaut32
    shcore shell32 shlwapi user32 userenv uxtheme version winmm ws2_32 wtsapi32)
set(failed "")
foreach(program IN LISTS PROGRAMS)
    execute_process(COMMAND "${OBJDUMP}" -p "${program}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} could not read ${program}")
    endif()
    string(REGEX MATCHALL "DLL Name: [^\n]+" names "${dump}")
    if(NOT names)
        message(FATAL_ERROR "${program}: no imports found; objdump's output was not understood")
    endif()
    foreach(line IN LISTS names)
        string(REGEX REPLACE "DLL Name: " "" dll "${line}")
        string(STRIP "${dll}" dll)
        string(TOLOWER "${dll}" lower)
        string(REGEX REPLACE "\\.dll$" "" base "${lower}")
        # The API sets (api-ms-win-core-*) are the system's own since Windows 8.
        if(base MATCHES "^api-ms-win-core-" OR base IN_LIST system_dlls)
            continue()
        endif()
        list(APPEND failed "${program}: ${dll}")
    endforeach()
    message(STATUS "${program}: ${names}")
endforeach()
if(failed)
    list(JOIN failed "\n  " text)
    message(FATAL_ERROR "imports a DLL that Windows does not have:\n  ${text}")
endif()
