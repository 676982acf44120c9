#!/usr/bin/env bash
# Installs what is missing, builds the program, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# Said before minutes of building, not after: the window needs a display.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run: no display (DISPLAY is not set); on a machine without a desktop use: xvfb-run -a bash scripts/run.sh" >&2
    exit 1
fi
bash scripts/build.sh --target osricvantle
exec build/src/app/osricvantle
