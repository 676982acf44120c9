#!/usr/bin/env bash
# Builds the benchmarks in build-bench/ and runs all three, offscreen:
#   1. start-up to the first frame, against a bare window (and one line of text),
#   2. reply latency of Process, against reading the document with QXmlStreamReader,
#   3. one send against transcripts of 10 to 100,000 lines, with its plot.
# Instruction counts need valgrind; without it the wall times are still measured.
# Results and the plot go to build-bench/results/; --update-docs also copies the
# plot to docs/performance-send.png. See docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."

update_docs=0
for arg in "$@"; do
    case "$arg" in
        --update-docs) update_docs=1 ;;
        *) echo "usage: $0 [--update-docs]" >&2; exit 2 ;;
    esac
done

bash scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSRIC_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build-bench --parallel "$(nproc)" \
    --target bench_firstframe_program bench_firstframe_bare bench_firstframe_text bench_startup \
             bench_reply bench_transcript bench_plot

bench=build-bench/bench
out=build-bench/results
mkdir -p "$out"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
have_valgrind=0
if command -v valgrind >/dev/null 2>&1; then
    have_valgrind=1
else
    echo "bench: valgrind not found, so no instruction counts (apt-get install valgrind adds them)"
fi

{
    echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo "commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
    echo "cpu: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), $(nproc) cores"
    echo "memory: $(free -m | awk '/^Mem:/ {print $2}') MiB"
    echo "system: $(. /etc/os-release && echo "$PRETTY_NAME"), $(uname -r)"
    echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
} > "$out/machine.txt"

echo "== start-up to first frame (41 alternating rounds)"
"$bench/bench_startup" "$bench/bench_firstframe_program" "$bench/bench_firstframe_bare" 41 \
    "$bench/bench_firstframe_text" | tee "$out/startup.txt"

echo "== reply latency, wall time (median of 11 runs)"
"$bench/bench_reply" -median 11 -o "$out/reply.csv,csv" -o -,txt | grep -A1 '^RESULT' | grep -v '^--' || true
if [ "$have_valgrind" -eq 1 ]; then
    echo "== reply latency, callgrind instruction counts"
    "$bench/bench_reply" -callgrind -o "$out/reply-callgrind.csv,csv" -o -,txt | grep -A1 '^RESULT' | grep -v '^--' || true
fi

echo "== transcript growth, wall time"
"$bench/bench_transcript" | grep '^transcript\.send' | tee "$out/transcript.txt"
if [ "$have_valgrind" -eq 1 ]; then
    echo "== transcript growth, callgrind instruction counts"
    for lines in 10 1000 100000; do
        log="$out/transcript-callgrind-$lines.log"
        valgrind --tool=callgrind --callgrind-out-file="$out/transcript-$lines.callgrind" \
            --collect-atstart=no --toggle-collect='*TTranscriptBench::measuredSend*' \
            "$bench/bench_transcript" "sendCost:$lines" > "$log.out" 2> "$log"
        collected=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$log")
        sends=$(awk '$1 == "transcript.send" {print $4}' "$log.out")
        echo "transcript.ir $lines $((collected / sends))" | tee -a "$out/transcript.txt"
    done
fi
"$bench/bench_plot" "$out/transcript.txt" "$out/performance-send.png"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >> "$out/machine.txt"

# The targets, from the figures above.
csv_value() { awk -F, -v f="\"$2\"" '$1 == f {print $4}' "$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r != "n/a" && r <= t) ? "met" : "not met" }'; }
value() { awk -v k="$2" '$1 == k {print $2}' "$1"; }
send() { awk -v n="$2" -v k="$3" '$1 == k && $2 == n {print $3}' "$1"; }

{
    echo "== summary (targets in brackets)"
    t=$(value "$out/startup.txt" startup.time.program_ratio)
    m=$(value "$out/startup.txt" startup.peak.program_ratio)
    echo "start-up time      ${t}x the bare window [<= 1.25]: $(verdict "$t" 1.25)"
    echo "start-up memory    ${m}x the bare window [<= 1.15]: $(verdict "$m" 1.15)"
    echo "  a window with one line of text: $(value "$out/startup.txt" startup.time.text_ratio)x time, $(value "$out/startup.txt" startup.peak.text_ratio)x memory"
    for source in reply.csv reply-callgrind.csv; do
        [ -f "$out/$source" ] || continue
        twice=$(csv_value "$out/$source" floorReadTwice)
        once=$(csv_value "$out/$source" floorReadOnce)
        a=$(ratio "$(csv_value "$out/$source" acceptedAnswer)" "$twice")
        r=$(ratio "$(csv_value "$out/$source" rejectedAnswer)" "$twice")
        r1=$(ratio "$(csv_value "$out/$source" rejectedAnswer)" "$once")
        echo "reply ($source)  accepted ${a}x, rejected ${r}x the two reads [<= 2]: $(verdict "$a" 2), $(verdict "$r" 2); rejected ${r1}x one read"
    done
    g=$(ratio "$(send "$out/transcript.txt" 100000 transcript.send)" "$(send "$out/transcript.txt" 10 transcript.send)")
    echo "transcript, time   100,000 lines ${g}x 10 lines [<= 2]: $(verdict "$g" 2)"
    if grep -q '^transcript\.ir' "$out/transcript.txt"; then
        gi=$(ratio "$(send "$out/transcript.txt" 100000 transcript.ir)" "$(send "$out/transcript.txt" 10 transcript.ir)")
        echo "transcript, instr. 100,000 lines ${gi}x 10 lines [<= 2]: $(verdict "$gi" 2)"
    fi
    echo "results in $out/"
} | tee "$out/summary.txt"

if [ "$update_docs" -eq 1 ]; then
    cp "$out/performance-send.png" docs/performance-send.png
    echo "copied the plot to docs/performance-send.png"
fi
