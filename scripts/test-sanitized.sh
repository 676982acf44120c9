#!/usr/bin/env bash
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (preset sanitized) in build-sanitized/ (or the first argument), the fuzz
# targets with it, and runs the whole test suite there: the tests, then a short
# run of each fuzz target on its seeds. Any sanitizer report fails the test
# that made it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-sanitized}"

source scripts/preset.sh
bash scripts/install-deps.sh

# The leak suppressions name functions: without a symbolizer the frames carry
# no names, nothing matches, and Qt's own leftovers would read as our leaks.
# The test preset names llvm-14's.
if [ ! -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
    echo "test-sanitized: llvm-symbolizer not found (Debian package llvm-14); the leak suppressions need named frames" >&2
    exit 1
fi

# The Windows game of scripts/build-windows.sh, if built, seeds the fuzzing of the pack carrier.
windows_game="$PWD/build-windows/osricvantle.exe"
[ -f "$windows_game" ] || windows_game=""
# The sanitizer options are the test preset's.
configure_preset sanitized "$build" -DOSRIC_FUZZ_WINDOWS_GAME="$windows_game"
cmake --build "$build" --parallel "$jobs"
ctest --preset sanitized --test-dir "$build" --parallel "$jobs"
