# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads,
# which Qt's std::thread use needs). Used for the static Qt and for the game.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(OSRIC_MINGW_TRIPLE x86_64-w64-mingw32)

find_program(CMAKE_C_COMPILER NAMES ${OSRIC_MINGW_TRIPLE}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${OSRIC_MINGW_TRIPLE}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${OSRIC_MINGW_TRIPLE}-windres REQUIRED)

# The target's headers and libraries sit beside the compiler's own prefix.
get_filename_component(_osric_mingw_bin "${CMAKE_CXX_COMPILER}" DIRECTORY)
get_filename_component(_osric_mingw_root "${_osric_mingw_bin}/../${OSRIC_MINGW_TRIPLE}" ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH "${_osric_mingw_root}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages (the static Qt) are found through CMAKE_PREFIX_PATH as well.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# For CPack's stripping of the .zip's programs.
find_program(CMAKE_STRIP NAMES ${OSRIC_MINGW_TRIPLE}-strip)
