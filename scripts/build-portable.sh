#!/usr/bin/env bash
# Builds the portable game in build-portable/: the game linked against the
# static Qt of scripts/build-qt.sh (built once into its cache, 10 to 40
# minutes the first time), with libstdc++, the xcb extension libraries and
# xkbcommon linked in, the xcb platform, the JPEG reader, Qt's translations
# and the Tahoma faces built in. It needs of the player's machine only glibc
# (2.34 or later) with libgcc_s, libX11, libX11-xcb, libxcb, fontconfig and
# freetype. Also builds the one-QLabel program
# and the first-frame probe that scripts/bench.sh compares it with.
#
#   scripts/build-portable.sh [--target NAME]...
#
# The game is build-portable/src/app/osricvantle, and stripped, the one to
# hand out, build-portable/src/app/stripped/osricvantle; give it to the ordinary
# build as -DOSRIC_PORTABLE_GAME=PATH to have it installed and tested.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/preset.sh
bash scripts/install-deps.sh
# OSRIC_QT_LINUX=PREFIX, through which the preset finds the static Qt.
qt=$(bash scripts/build-qt.sh linux | tail -n1)
export "$qt"
mkdir -p build-portable
# The xcb extension and xcb-util libraries and xkbcommon are linked in
# (cmake/PortableLinux.cmake): lean desktops lack them.
# Its prefix reaches the preset as OSRIC_XKBCOMMON.
OSRIC_XKBCOMMON=$(bash scripts/build-xkbcommon.sh | tail -n1)
export OSRIC_XKBCOMMON
# The static Qt has no Qt Test: no test programs here; the ordinary build
# tests this game.
configure_preset portable build-portable > build-portable/configure.log 2>&1 \
    || { tail -n 30 build-portable/configure.log >&2; exit 1; }
cmake --build --preset portable --parallel "$jobs" "$@"
echo "build-portable: build-portable/src/app/osricvantle, stripped (to hand out) in build-portable/src/app/stripped/osricvantle"
