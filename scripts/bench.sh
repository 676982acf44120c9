#!/usr/bin/env bash
# Builds the benchmarks in build-bench/ and runs all three:
#   1. start-up to the first frame against the floor (the same window with one
#      line of text in the window's font) and the bare window, offscreen and
#      under Xvfb: wall time and peak memory in alternating rounds, and
#      instructions of the whole process up to the frame under callgrind,
#   2. reply latency of Process, against reading the document with QXmlStreamReader
#      (wall time in alternating rounds, and instructions under callgrind),
#   3. one send against transcripts of 10 to 100,000 lines, with its plot,
#   4. the portable game (scripts/build-portable.sh; --portable builds it)
#      against the Debian build: start-up to the first frame offscreen (wall
#      time and peak memory in alternating rounds, instructions under
#      callgrind), and its stripped size against a static Qt Widgets program
#      with one QLabel built the same way. Without build-portable/ it is left
#      out, with a note.
# Instruction counts need valgrind; without it the wall times are still measured.
# Results and the plot go to build-bench/results/; --update-docs also copies the
# plot to docs/performance-send.png. See docs/performance.md.
set -euo pipefail
cd "$(dirname "$0")/.."

update_docs=0
startup_only=0
portable=0
for arg in "$@"; do
    case "$arg" in
        --update-docs) update_docs=1 ;;
        --startup-only) startup_only=1 ;;
        --portable) portable=1 ;;
        *) echo "usage: $0 [--update-docs] [--startup-only] [--portable]" >&2; exit 2 ;;
    esac
done

source scripts/preset.sh
bash scripts/install-deps.sh
configure_preset bench build-bench >/dev/null
cmake --build --preset bench --parallel "$jobs"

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

# Start-up on one platform: rounds of the three programs, then each once under
# callgrind. The probe ends each process at its first frame, so the count is
# the whole process up to that frame.
startup() {
    local platform=$1
    echo "== start-up to first frame, $platform (41 rounds, floor first)"
    QT_QPA_PLATFORM=$platform "$bench/bench_startup" 41 floor="$bench/bench_firstframe_floor" \
        program="$bench/bench_firstframe_program" bare="$bench/bench_firstframe_bare" \
        | sed "s/^startup\./startup.$platform./" | tee "$out/startup-$platform.txt"
    if [ "$have_valgrind" -eq 1 ]; then
        local name log
        for name in floor program bare; do
            log="$out/startup-$platform-$name.callgrind.log"
            rm -f "$out/startup-$platform-$name".callgrind.*[0-9]
            # Under X, D-Bus may fork a helper; the fork writes a profile of
            # its own, so each file is named by its process and the count is
            # the first process's, the program's.
            QT_QPA_PLATFORM=$platform valgrind --tool=callgrind \
                --callgrind-out-file="$out/startup-$platform-$name.callgrind.%p" \
                "$bench/bench_firstframe_$name" > /dev/null 2> "$log"
            local pid
            pid=$(sed -n '1s/^==\([0-9]*\)==.*/\1/p' "$log")
            echo "startup.$platform.ir.$name $(sed -n "s/^==$pid== Collected : \\([0-9]*\\).*/\\1/p" "$log")" \
                | tee -a "$out/startup-$platform.txt"
        done
    fi
}

startup offscreen

# The portable game against the Debian build: the same probe in both, offscreen.
portable_probe=build-portable/bench/bench_firstframe_program
rm -f "$out/portable.txt"
[ "$portable" -eq 1 ] && bash scripts/build-portable.sh
if [ -x "$portable_probe" ]; then
    echo "== the portable game against the Debian build: start-up to first frame, offscreen (41 rounds)"
    f="$out/portable.txt"
    QT_QPA_PLATFORM=offscreen "$bench/bench_startup" 41 debian="$bench/bench_firstframe_program" \
        portable="$portable_probe" | sed 's/^startup\./portable./' | tee "$f"
    if [ "$have_valgrind" -eq 1 ]; then
        for name in debian portable; do
            [ "$name" = debian ] && probe="$bench/bench_firstframe_program" || probe=$portable_probe
            log="$out/portable-$name.callgrind.log"
            QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out/portable-$name.callgrind" \
                "$probe" > /dev/null 2> "$log"
            echo "portable.ir.$name $(sed -n 's/^==[0-9]*== Collected : \([0-9]*\).*/\1/p' "$log" | head -n1)" | tee -a "$f"
        done
    fi
    echo "== the portable game's size, stripped, against the one-QLabel program"
    for name in osricvantle:build-portable/src/app/osricvantle onelabel:build-portable/bench/bench_onelabel; do
        strip -o "$out/${name%%:*}.stripped" "${name#*:}"
        echo "portable.size.${name%%:*} $(stat -c %s "$out/${name%%:*}.stripped")" | tee -a "$f"
    done
    # What an organiser mails: the game as handed out, packed with the quest,
    # and the game as built (with its debugging information) packed.
    for name in packed:build-portable/src/app/stripped/osricvantle packed_unstripped:build-portable/src/app/osricvantle; do
        build-bench/tools/questc/osricvantle-quest pack resources/quest/quest.xml -o "$out/portable-${name%%:*}" \
            --program "${name#*:}" > /dev/null
        echo "portable.size.${name%%:*} $(stat -c %s "$out/portable-${name%%:*}")" | tee -a "$f"
    done
else
    echo "bench: no portable game in build-portable/ (scripts/build-portable.sh, or bench.sh --portable), so no portable rows"
fi

# The studio against the game: the same probe in both, offscreen. Settings of
# their own, and the studio started once before, so that every round shows the
# window of a later start (the first opens the example).
rm -f "$out/studio-startup.txt"
if [ -x "$bench/bench_firstframe_studio" ]; then
    echo "== the studio against the game: start-up to first frame, offscreen (41 rounds)"
    studio_config=$(mktemp -d)
    XDG_CONFIG_HOME=$studio_config "$bench/bench_firstframe_studio" > /dev/null
    XDG_CONFIG_HOME=$studio_config QT_QPA_PLATFORM=offscreen "$bench/bench_startup" 41 \
        game="$bench/bench_firstframe_program" studio="$bench/bench_firstframe_studio" \
        | sed 's/^startup\./studio./' | tee "$out/studio-startup.txt"
    rm -rf "$studio_config"
fi

# Under X: a virtual server of our own, without a window manager, so that the
# first frame follows the window's mapping directly.
if command -v Xvfb >/dev/null 2>&1; then
    (
        source scripts/virtual-display.sh
        trap virtual_display_stop EXIT
        virtual_display_start --no-wm
        # A session bus address that refuses at once: without one, libdbus would
        # fork dbus-launch in every program, which is the virtual display's cost,
        # not theirs (and its fork would write a profile of its own).
        DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/bus" startup xcb
    )
else
    echo "bench: Xvfb not found, so start-up is measured offscreen only"
fi

if [ "$startup_only" -eq 0 ]; then
    echo "== reply latency, wall time (median of 11 runs)"
    "$bench/bench_reply" -median 11 -o "$out/reply.csv,csv" -o -,txt | grep -A1 '^RESULT' | grep -v '^--' || true
    echo "== reply latency, wall time against the floor in 201 alternating rounds"
    OSRIC_REPLY_ROUNDS=201 "$bench/bench_reply" alternatingRounds | grep '^reply\.' | tee "$out/reply-rounds.txt"
    if [ "$have_valgrind" -eq 1 ]; then
        echo "== reply latency, callgrind instruction counts"
        "$bench/bench_reply" -callgrind -o "$out/reply-callgrind.csv,csv" -o -,txt | grep -A1 '^RESULT' | grep -v '^--' || true
    fi

    echo "== the studio's re-check of a 1,000-entry quest"
    "$bench/bench_studio_recheck" | tee "$out/studio-recheck.txt"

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
fi
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >> "$out/machine.txt"

# The targets, from the figures above.
csv_value() { awk -F, -v f="\"$2\"" '$1 == f {print $4}' "$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r != "n/a" && r <= t) ? "met" : "not met" }'; }
value() { awk -v k="$2" '$1 == k {print $2}' "$1"; }
send() { awk -v n="$2" -v k="$3" '$1 == k && $2 == n {print $3}' "$1"; }

{
    echo "== summary (targets in brackets)"
    for platform in offscreen xcb; do
        f="$out/startup-$platform.txt"
        [ -f "$f" ] || continue
        fi=$(ratio "$(value "$f" "startup.$platform.ir.program")" "$(value "$f" "startup.$platform.ir.floor")")
        t=$(value "$f" "startup.$platform.time.program_ratio")
        m=$(value "$f" "startup.$platform.peak.program_ratio")
        [ -n "$(value "$f" "startup.$platform.ir.program")" ] \
            && echo "start-up, $platform: instructions ${fi}x the floor [<= 1.3]: $(verdict "$fi" 1.3)"
        echo "start-up, $platform: wall time    ${t}x the floor [<= 1.15]: $(verdict "$t" 1.15)"
        echo "start-up, $platform: peak memory  ${m}x the floor [<= 1.1]: $(verdict "$m" 1.1)"
        echo "  (the bare window: $(value "$f" "startup.$platform.time.bare_ratio")x the floor's time, $(value "$f" "startup.$platform.peak.bare_ratio")x its memory)"
    done
    f="$out/studio-startup.txt"
    if [ -f "$f" ]; then
        st=$(value "$f" studio.time.studio_ratio)
        echo "studio, offscreen: start-up wall time ${st}x the game's [<= 1.5]: $(verdict "$st" 1.5)"
    fi
    f="$out/portable.txt"
    if [ -f "$f" ]; then
        pi=$(ratio "$(value "$f" portable.ir.portable)" "$(value "$f" portable.ir.debian)")
        pt=$(value "$f" portable.time.portable_ratio)
        pm=$(value "$f" portable.peak.portable_ratio)
        ps=$(ratio "$(value "$f" portable.size.osricvantle)" "$(value "$f" portable.size.onelabel)")
        [ -n "$(value "$f" portable.ir.portable)" ] \
            && echo "portable game, offscreen: instructions ${pi}x the Debian build [<= 1.1]: $(verdict "$pi" 1.1)"
        echo "portable game, offscreen: wall time    ${pt}x the Debian build [<= 1.1]: $(verdict "$pt" 1.1)"
        echo "portable game, offscreen: peak memory  ${pm}x the Debian build [<= 1.1]: $(verdict "$pm" 1.1)"
        echo "portable game: stripped $(value "$f" portable.size.osricvantle) bytes, ${ps}x the one-QLabel program's $(value "$f" portable.size.onelabel) [<= 1.3]: $(verdict "$ps" 1.3)"
        pp=$(ratio "$(value "$f" portable.size.packed)" "$(value "$f" portable.size.onelabel)")
        pmb=$(ratio "$(value "$f" portable.size.packed)" 1000000)
        echo "portable game packed, as handed out: $(value "$f" portable.size.packed) bytes, ${pp}x the one-QLabel program's [<= 1.3]: $(verdict "$pp" 1.3); ${pmb} MB [<= 25]: $(verdict "$pmb" 25)"
        echo "  (packed as built, unstripped: $(value "$f" portable.size.packed_unstripped) bytes)"
    fi
    if [ -f "$out/reply-rounds.txt" ] && [ "$startup_only" -eq 0 ]; then
        a=$(value "$out/reply-rounds.txt" reply.wall.accepted_ratio)
        r=$(value "$out/reply-rounds.txt" reply.wall.rejected_ratio)
        echo "reply, wall time in rounds: accepted ${a}x, rejected ${r}x the two reads [<= 1.6]: $(verdict "$a" 1.6), $(verdict "$r" 1.6); rejected $(value "$out/reply-rounds.txt" reply.wall.rejected_once_ratio)x one read"
    fi
    for source in reply.csv reply-callgrind.csv; do
        [ -f "$out/$source" ] && [ "$startup_only" -eq 0 ] || continue
        twice=$(csv_value "$out/$source" floorReadTwice)
        once=$(csv_value "$out/$source" floorReadOnce)
        a=$(ratio "$(csv_value "$out/$source" acceptedAnswer)" "$twice")
        r=$(ratio "$(csv_value "$out/$source" rejectedAnswer)" "$twice")
        r1=$(ratio "$(csv_value "$out/$source" rejectedAnswer)" "$once")
        if [ "$source" = reply.csv ]; then
            # Medians taken one after the other: for reference, the rounds above decide.
            echo "reply, wall time in medians one after the other: accepted ${a}x, rejected ${r}x the two reads; rejected ${r1}x one read"
        else
            echo "reply, instructions: accepted ${a}x, rejected ${r}x the two reads [<= 1.6]: $(verdict "$a" 1.6), $(verdict "$r" 1.6); rejected ${r1}x one read"
        fi
    done
    if [ -f "$out/transcript.txt" ] && [ "$startup_only" -eq 0 ]; then
        g=$(ratio "$(send "$out/transcript.txt" 100000 transcript.send)" "$(send "$out/transcript.txt" 10 transcript.send)")
        echo "transcript, time   100,000 lines ${g}x 10 lines"
        if grep -q '^transcript\.ir' "$out/transcript.txt"; then
            gi=$(ratio "$(send "$out/transcript.txt" 100000 transcript.ir)" "$(send "$out/transcript.txt" 10 transcript.ir)")
            echo "transcript, instr. 100,000 lines ${gi}x 10 lines [<= 1.05]: $(verdict "$gi" 1.05)"
        fi
    fi
    echo "results in $out/"
} | tee "$out/summary.txt"

if [ "$update_docs" -eq 1 ] && [ "$startup_only" -eq 0 ]; then
    cp "$out/performance-send.png" docs/performance-send.png
    echo "copied the plot to docs/performance-send.png"
fi

# The Windows game, where the cross build is there.
bash scripts/bench-windows.sh | tee "$out/windows.txt"
