#!/usr/bin/env bash
# The Windows game's benchmarks (scripts/bench.sh runs this last; needs the
# cross build of scripts/build-windows.sh):
#   - its size, stripped, against a static Qt Widgets program with one QLabel
#     built by the same script (target: at most 1.3 times), and packed with the
#     quest by the tool of build-bench/ when there is one (target: at most 1.3
#     times, and 25 MB);
#   - start-up to the first frame under Wine, on a virtual display of its own,
#     against that one-label program: ROUNDS alternating rounds (default 21,
#     after one warm-up each), whole runs of programs that end at their first
#     frame, the median of the per-round ratios (target: at most 1.3).
# Prints "windows.<name> <value>" lines, as bench.sh does for the others.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-21}
build=build-windows
if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "bench-windows: no cross build in $build/ (bash scripts/build-windows.sh), so no Windows rows"
    exit 0
fi
out=build-bench/results
mkdir -p "$out"
source scripts/preset.sh
OSRIC_QT_WINDOWS=$(bash scripts/build-qt.sh windows --print-prefix)
export OSRIC_QT_WINDOWS
configure_preset windows "$build" -DOSRIC_BUILD_BENCHMARKS=ON >/dev/null
cmake --build --preset windows --parallel "$jobs" --target osricvantle bench_onelabel bench_firstframe_program \
    bench_firstframe_onelabel >/dev/null

echo "== the Windows game's size, stripped, against the one-QLabel program"
for name in osricvantle:$build/osricvantle.exe onelabel:$build/bench_onelabel.exe; do
    x86_64-w64-mingw32-strip -o "$out/windows-${name%%:*}.exe" "${name#*:}"
    echo "windows.size.${name%%:*} $(stat -c %s "$out/windows-${name%%:*}.exe")"
done
tool=build-bench/tools/questc/osricvantle-quest
if [ -x "$tool" ]; then
    "$tool" pack resources/quest/quest.xml -o "$out/windows-packed.exe" --program "$out/windows-osricvantle.exe" > /dev/null
    packed=$(stat -c %s "$out/windows-packed.exe")
    label=$(stat -c %s "$out/windows-onelabel.exe")
    echo "windows.size.packed $packed"
    ratio=$(awk -v a="$packed" -v b="$label" 'BEGIN { printf "%.3f", a / b }')
    megabytes=$(awk -v a="$packed" 'BEGIN { printf "%.3f", a / 1000000 }')
    echo "windows game packed: ${ratio}x the one-QLabel program [<= 1.3]," \
         "$(awk -v r="$ratio" 'BEGIN { print r <= 1.3 ? "met" : "not met" }'); ${megabytes} MB [<= 25]," \
         "$(awk -v m="$megabytes" 'BEGIN { print m <= 25 ? "met" : "not met" }')"
fi

echo "== start-up to the first frame under Wine, against the one-QLabel program ($rounds rounds)"
prefix="$PWD/$build/wine-prefix"
run() {
    # Nanoseconds of one whole run.
    local start end
    start=$(date +%s%N)
    cmake/wine-run.sh "$prefix" "$1" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    echo $((end - start))
}
source scripts/virtual-display.sh
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; virtual_display_stop' EXIT
virtual_display_start --no-wm
unset QT_QPA_PLATFORM
game=$build/bench_firstframe_program.exe
label=$build/bench_firstframe_onelabel.exe
run "$game" >/dev/null
run "$label" >/dev/null
ratios=()
for _ in $(seq "$rounds"); do
    a=$(run "$game")
    b=$(run "$label")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", a / b }')")
    echo "windows.startup.round $((a / 1000000)) ms / $((b / 1000000)) ms"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "windows.startup.ratio.median $median"
