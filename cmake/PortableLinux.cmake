# The links of the portable Linux game (scripts/build-portable.sh). Of the X
# client libraries only libX11, libX11-xcb and libxcb stay dynamic, with
# fontconfig, freetype and glibc: every X11 desktop has them. The xcb
# extension and xcb-util libraries (Debian's static archives) and xkbcommon
# (scripts/build-xkbcommon.sh, whose prefix OSRIC_PORTABLE_XKBCOMMON names)
# are linked in: lean desktops lack them, and the loader would refuse the game
# before it could say so. Included before Qt is found, whose xcb platform
# looks for these libraries through the variables set here.
set(OSRIC_PORTABLE_XKBCOMMON "" CACHE PATH
    "A static libxkbcommon (scripts/build-xkbcommon.sh) to link, with the xcb archives, into the portable game; empty: the system's shared ones")
if(OSRIC_PORTABLE_XKBCOMMON AND NOT WIN32)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-multiarch OUTPUT_VARIABLE multiarch OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(archives "")
    foreach(entry IN ITEMS RANDR:randr RENDER:render SHAPE:shape SHM:shm SYNC:sync XFIXES:xfixes XKB:xkb
                           ICCCM:icccm IMAGE:image KEYSYMS:keysyms RENDERUTIL:render-util
                           UTIL:util ATOM:util AUX:util EVENT:util)
        string(REPLACE ":" ";" entry "${entry}")
        list(GET entry 0 component)
        list(GET entry 1 name)
        set(archive "/usr/lib/${multiarch}/libxcb-${name}.a")
        if(NOT EXISTS "${archive}")
            message(FATAL_ERROR "${archive} is missing: bash scripts/install-deps.sh installs it")
        endif()
        set(XCB_${component}_LIBRARY "${archive}" CACHE FILEPATH "" FORCE)
        # The same library as pkg-config finds it, for the modules that ask
        # it (xkbcommon-x11's names xcb-xkb): the archive there too.
        set(pkgcfg_lib_PKG_XCB_${component}_xcb-${name} "${archive}" CACHE FILEPATH "" FORCE)
        list(APPEND archives "${archive}")
    endforeach()
    set(xkb "${OSRIC_PORTABLE_XKBCOMMON}")
    foreach(archive IN ITEMS "${xkb}/lib/libxkbcommon.a" "${xkb}/lib/libxkbcommon-x11.a")
        if(NOT EXISTS "${archive}")
            message(FATAL_ERROR "${archive} is missing: scripts/build-xkbcommon.sh builds it")
        endif()
    endforeach()
    set(XKB_LIBRARY "${xkb}/lib/libxkbcommon.a" CACHE FILEPATH "" FORCE)
    set(XKB_INCLUDE_DIR "${xkb}/include" CACHE PATH "" FORCE)
    # xkbcommon-x11 is found by pkg-config; the libraries it names are
    # these, also in a build folder that found the shared ones before.
    set(ENV{PKG_CONFIG_PATH} "${xkb}/lib/pkgconfig:$ENV{PKG_CONFIG_PATH}")
    set(pkgcfg_lib_XKB_COMMON_X11_xkbcommon-x11 "${xkb}/lib/libxkbcommon-x11.a" CACHE FILEPATH "" FORCE)
    set(pkgcfg_lib_XKB_COMMON_X11_xkbcommon "${xkb}/lib/libxkbcommon.a" CACHE FILEPATH "" FORCE)
    set(pkgcfg_lib_PKG_XKB_xkbcommon "${xkb}/lib/libxkbcommon.a" CACHE FILEPATH "" FORCE)
    set(pkgcfg_lib_XKB_COMMON_X11_xcb-xkb "/usr/lib/${multiarch}/libxcb-xkb.a" CACHE FILEPATH "" FORCE)
    list(REMOVE_DUPLICATES archives)
    # Once more at the end of every link, as one group: an archive's members
    # need members of archives listed before them (xkbcommon-x11 of
    # xkbcommon and xcb-xkb, xcb-image of xcb-util).
    string(JOIN " " group "${xkb}/lib/libxkbcommon-x11.a" "${xkb}/lib/libxkbcommon.a" ${archives})
    set(CMAKE_CXX_STANDARD_LIBRARIES "-Wl,--start-group ${group} -Wl,--end-group" CACHE STRING "" FORCE)
endif()

# osric_portable_runtime(): called once the static Qt is found, before the
# programs are defined. libstdc++ is linked in; libgcc stays libgcc_s.so.1,
# which every system has: its static form brings _dl_find_object, of glibc
# 2.35. hypot and hypotf go to their older versions (src/portable/OlderGlibc.cpp).
function(osric_portable_runtime)
    add_library(osric_older_glibc OBJECT ${PROJECT_SOURCE_DIR}/src/portable/OlderGlibc.cpp)
    link_libraries("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:osric_older_glibc>")
    add_link_options(-static-libstdc++ -Wl,--wrap=hypot -Wl,--wrap=hypotf)
endfunction()

# osric_portable_stripped(<target>): beside the portable game as built (with
# its debugging information, for reading reports), a stripped copy in
# stripped/ under the same name: the one to hand out.
function(osric_portable_stripped target)
    if(NOT OSRIC_QT_STATIC OR WIN32)
        return()
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/stripped
        COMMAND ${CMAKE_STRIP} -o $<TARGET_FILE_DIR:${target}>/stripped/$<TARGET_FILE_NAME:${target}> $<TARGET_FILE:${target}>
        VERBATIM)
endfunction()
