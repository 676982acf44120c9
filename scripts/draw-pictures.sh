#!/usr/bin/env bash
# Redraws the window's pictures and the program icon into resources/pictures/.
# The drawing is seeded, so a rerun writes the same files. Build folder: build-art/
# (or the first argument).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-art}"
cmake -S tools/draw-pictures -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "${OSRIC_JOBS:-2}"
QT_QPA_PLATFORM=offscreen "$build/draw-pictures" resources/pictures
echo "draw-pictures: wrote $(cd resources/pictures && ls banner.jpg portrait.jpg emblem.jpg tab.png ok-glyph.png icon/*.png | tr '\n' ' ')"
