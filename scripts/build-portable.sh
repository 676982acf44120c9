#!/usr/bin/env bash
# Builds the portable game in build-portable/: the game linked against the
# static Qt of scripts/build-qt.sh (built once into its cache, 10 to 40
# minutes the first time), with libstdc++ and libgcc linked in, the xcb
# platform, the JPEG reader, Qt's translations and the Tahoma faces built in.
# It needs of the player's machine only glibc and the X client libraries,
# xkbcommon, fontconfig, freetype and zlib. Also builds the one-QLabel program
# and the first-frame probe that scripts/bench.sh compares it with.
#
#   scripts/build-portable.sh [--target NAME]...
#
# The game is build-portable/src/app/osricvantle; give it to the ordinary
# build as -DOSRIC_PORTABLE_GAME=PATH to have it installed and tested.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/preset.sh
bash scripts/install-deps.sh
# OSRIC_QT_LINUX=PREFIX, through which the preset finds the static Qt.
qt=$(bash scripts/build-qt.sh linux | tail -n1)
export "$qt"
mkdir -p build-portable
# The xcb-util helpers (icccm, image, keysyms, render-util, util) come with
# Qt or GTK on most desktops but not on all, and are small: linked in, so
# that only libxcb's own protocol libraries are asked of the player.
multiarch=$(gcc -print-multiarch)
xcb_util=()
for library in ICCCM:icccm IMAGE:image KEYSYMS:keysyms RENDERUTIL:render-util \
               UTIL:util ATOM:util AUX:util EVENT:util; do
    archive="/usr/lib/$multiarch/libxcb-${library#*:}.a"
    [ -f "$archive" ] && xcb_util+=("-DXCB_${library%%:*}_LIBRARY=$archive")
done
# xcb-image needs xcb-util after it on the link line.
[ -f "/usr/lib/$multiarch/libxcb-util.a" ] \
    && xcb_util+=("-DCMAKE_CXX_STANDARD_LIBRARIES=/usr/lib/$multiarch/libxcb-util.a")
# The static Qt has no Qt Test: no test programs here; the ordinary build
# tests this game.
configure_preset portable build-portable "${xcb_util[@]}" > build-portable/configure.log 2>&1 \
    || { tail -n 30 build-portable/configure.log >&2; exit 1; }
cmake --build --preset portable --parallel "$jobs" "$@"
echo "build-portable: build-portable/src/app/osricvantle"
