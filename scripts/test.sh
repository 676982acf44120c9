#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/preset.sh
# Once for the whole run: the scripts below each call it too.
bash scripts/install-deps.sh
export OSRIC_DEPS_INSTALLED=1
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
ctest --preset debian --parallel "$jobs"
# The same suite built with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# with a short run of each fuzz target (see docs/robustness.md).
bash scripts/test-sanitized.sh
# The Windows suite: its test programs under Wine, and the game under Wine on
# a display of its own.
ctest --preset windows --parallel "$jobs"
