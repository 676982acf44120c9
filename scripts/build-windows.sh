#!/usr/bin/env bash
# Installs what is missing, builds (once) the static Qt and libsodium for
# Windows from Debian's source, builds the native tools the build runs, then cross-builds
# into build-windows/ the game osricvantle.exe, the organisers' tool
# osricvantle-quest.exe and the test programs (preset windows), which ctest
# runs under Wine:
#   ctest --preset windows
# Arguments are passed to the cross build's `cmake --build` (e.g. --target NAME).
set -euo pipefail
cd "$(dirname "$0")/.."

main() {
    source scripts/preset.sh
    bash scripts/install-deps.sh
    # OSRIC_QT_WINDOWS=PREFIX, through which the preset finds the static Qt.
    local qt
    qt=$(bash scripts/build-qt.sh windows | tail -n1)
    export "$qt"
    # libsodium for sealed quests, cross-built once from Debian's source.
    local sodium
    sodium=$(bash scripts/build-sodium.sh | tail -n1)
    # The quest encoder, picture converter and icon packer run at build time;
    # the test of the game under Wine is a native program.
    bash scripts/build.sh --target questc questembed picturepixels icopack tst_winedesktop
    configure_preset windows build-windows -DOSRIC_SODIUM_ROOT="$sodium"
    cmake --build --preset windows --parallel "$jobs" "$@"
}

main "$@"
