#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
# The portable game first (on the static Qt of scripts/build-qt.sh, built once
# into its cache): the ordinary build installs it for pack, and its tests
# check what it links and play it in Debian roots without Qt.
bash scripts/build-portable.sh
# The Windows game and tool, cross-built on a static Qt for Windows (cached
# likewise); the package carries the game for `pack -o GAME.exe`.
bash scripts/build-windows.sh
OSRIC_PORTABLE_GAME="$PWD/build-portable/src/app/stripped/osricvantle" \
OSRIC_WINDOWS_GAME="$PWD/build-windows/osricvantle.exe" \
OSRIC_WINDOWS_PROBE="$PWD/build-windows/startup_probe_with_quest.exe" bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
# The same suite built with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# with a short run of each fuzz target (see docs/robustness.md).
bash scripts/test-sanitized.sh
# The Windows suite: its test programs under Wine, and the game under Wine on
# a display of its own.
ctest --test-dir build-windows --output-on-failure --parallel "$(nproc)"
