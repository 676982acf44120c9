#!/usr/bin/env bash
# Builds everything with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (OSRIC_SANITIZE) in build-sanitized/ (or the first argument), the fuzz
# targets with it, and runs the whole test suite there: the tests, then a short
# run of each fuzz target on its seeds. Any sanitizer report fails the test
# that made it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-sanitized}"

bash scripts/install-deps.sh

# The leak suppressions name functions: without a symbolizer the frames carry
# no names, nothing matches, and Qt's own leftovers would read as our leaks.
symbolizer=$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
if [ -z "$symbolizer" ]; then
    echo "test-sanitized: llvm-symbolizer not found (Debian package llvm-14); the leak suppressions need named frames" >&2
    exit 1
fi

# The Windows game of scripts/build-windows.sh, if built, seeds the fuzzing of the pack carrier.
windows_game="$PWD/build-windows/osricvantle.exe"
[ -f "$windows_game" ] || windows_game=""
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DOSRIC_SANITIZE=ON -DOSRIC_BUILD_FUZZERS=ON -DOSRIC_FUZZ_WINDOWS_GAME="$windows_game"
cmake --build "$build" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_SYMBOLIZER_PATH="$symbolizer"
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
