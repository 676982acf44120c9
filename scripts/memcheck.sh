#!/usr/bin/env bash
# Valgrind memcheck over a full offscreen play of the quest the program
# carries: the program's own start-up, window and shut-down, driven to the
# address by tests/app/PlayThrough.cpp. Fails on any invalid read or write,
# use of an uninitialised value, or block lost at exit (definitely, indirectly
# or possibly); what libraries keep to the end is explained, entry by entry,
# in scripts/valgrind.supp. Builds in build/ (or the first argument); the
# full report goes to memcheck.log there.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

source scripts/preset.sh
bash scripts/install-deps.sh
configure_preset debian "$build" >/dev/null
cmake --build "$build" --parallel "$jobs" --target playthrough

status=0
QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --error-exitcode=1 \
    --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=definite,indirect,possible \
    --track-origins=yes --num-callers=40 --suppressions=scripts/valgrind.supp \
    --log-file="$build/memcheck.log" "$build/tests/app/playthrough" >"$build/memcheck.transcript" || status=$?
grep -E 'definitely lost|indirectly lost|possibly lost|still reachable|suppressed:|ERROR SUMMARY' "$build/memcheck.log"
if [ "$status" -ne 0 ]; then
    echo "memcheck: failed (exit $status); see $build/memcheck.log" >&2
fi
exit "$status"
