#!/usr/bin/env bash
# Installs what is missing, builds (once) the static Qt and libsodium for
# Windows from Debian's source, builds the native tools the build runs, then cross-builds
# into build-windows/ the game osricvantle.exe, the organisers' tool
# osricvantle-quest.exe and the test programs, which ctest runs under Wine:
#   QT_QPA_PLATFORM=offscreen ctest --test-dir build-windows --output-on-failure
# Arguments are passed to the cross build's `cmake --build` (e.g. --target NAME).
set -euo pipefail
cd "$(dirname "$0")/.."

main() {
    bash scripts/install-deps.sh
    local qt
    qt=$(bash scripts/build-qt.sh windows | tail -n1)
    # libsodium for sealed quests, cross-built once from Debian's source.
    local sodium
    sodium=$(bash scripts/build-sodium.sh | tail -n1)
    # The quest encoder, picture converter and icon packer run at build time;
    # the test of the game under Wine is a native program.
    bash scripts/build.sh --target questc questembed picturepixels icopack tst_winedesktop
    cmake -S . -B build-windows -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_PREFIX_PATH="$qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DOSRIC_HOST_TOOLS="$PWD/build" \
        -DOSRIC_SODIUM_ROOT="$sodium" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$PWD/cmake/wine-run.sh;$PWD/build-windows/wine-prefix"
    cmake --build build-windows --parallel "$(nproc)" "$@"
}

main "$@"
