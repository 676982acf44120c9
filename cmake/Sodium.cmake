# libsodium, the one cryptography library (sealed quests): Debian's
# libsodium-dev for the Debian build; its static archive where the program
# must not need it installed (a static Qt: the portable game, and the Windows
# build, whose libsodium scripts/build-sodium.sh cross-builds into a cache and
# names with OSRIC_SODIUM_ROOT).
set(OSRIC_SODIUM_ROOT "" CACHE PATH "A libsodium install (include/, lib/) to use instead of the system's")
set(_osric_sodium_hints)
if(OSRIC_SODIUM_ROOT)
    set(_osric_sodium_hints HINTS ${OSRIC_SODIUM_ROOT} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endif()
find_path(OSRIC_SODIUM_INCLUDE_DIR sodium.h PATH_SUFFIXES include ${_osric_sodium_hints})
if(OSRIC_QT_STATIC)
    find_library(OSRIC_SODIUM_LIBRARY NAMES libsodium.a PATH_SUFFIXES lib ${_osric_sodium_hints})
else()
    find_library(OSRIC_SODIUM_LIBRARY NAMES sodium PATH_SUFFIXES lib ${_osric_sodium_hints})
endif()
if(NOT OSRIC_SODIUM_INCLUDE_DIR OR NOT OSRIC_SODIUM_LIBRARY)
    if(WIN32)
        message(FATAL_ERROR "libsodium for mingw-w64 not found: build it with scripts/build-sodium.sh "
                            "and set OSRIC_SODIUM_ROOT (scripts/build-windows.sh does)")
    endif()
    message(FATAL_ERROR "libsodium not found; install libsodium-dev (scripts/install-deps.sh does)")
endif()
add_library(sodium::sodium UNKNOWN IMPORTED)
set_target_properties(sodium::sodium PROPERTIES
    IMPORTED_LOCATION ${OSRIC_SODIUM_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${OSRIC_SODIUM_INCLUDE_DIR})
if(OSRIC_SODIUM_LIBRARY MATCHES "\\.a$")
    # The headers declare the functions for a DLL unless told otherwise.
    set_property(TARGET sodium::sodium PROPERTY INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC)
endif()
