#!/usr/bin/env bash
# The portable game, which has no Wayland platform, in a Wayland session:
#  - told to use Wayland (QT_QPA_PLATFORM=wayland), it ends with one line that
#    names QT_QPA_PLATFORM=xcb, the way that works, not xvfb-run;
#  - in an ordinary Wayland session (WAYLAND_DISPLAY, XDG_SESSION_TYPE=wayland
#    and DISPLAY set) it opens its window on the X server by itself, without
#    a line about the Wayland platform on standard error.
#   portable-wayland.sh GAME
set -euo pipefail
game=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 \
    || fail "Xvfb or xdotool is missing: scripts/install-deps.sh installs them"
log=$(mktemp)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -f "$log"
}
trap cleanup EXIT

set +e
env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-77 XDG_RUNTIME_DIR=/nonexistent \
    "$game" > "$log" 2>&1
code=$?
set -e
[ "$code" -eq 1 ] || fail "QT_QPA_PLATFORM=wayland: exit code $code, not 1: $(cat "$log")"
grep -qF "QT_QPA_PLATFORM=xcb" "$log" || fail "QT_QPA_PLATFORM=wayland: no hint naming QT_QPA_PLATFORM=xcb: $(cat "$log")"
! grep -qF "xvfb-run" "$log" || fail "QT_QPA_PLATFORM=wayland: the hint names xvfb-run: $(cat "$log")"
echo "QT_QPA_PLATFORM=wayland: $(grep -F QT_QPA_PLATFORM=xcb "$log")"

displayfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$displayfile" 2> /dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
[ -s "$displayfile" ] || fail "Xvfb did not start"
display=":$(head -n1 "$displayfile")"
rm -f "$displayfile"
env -u QT_QPA_PLATFORM DISPLAY="$display" WAYLAND_DISPLAY=wayland-77 XDG_SESSION_TYPE=wayland \
    XDG_CURRENT_DESKTOP=KDE "$game" > "$log" 2>&1 &
game_pid=$!
pids+=("$game_pid")
window=
for _ in $(seq 300); do
    window=$(DISPLAY="$display" xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "in a Wayland session the game ended: $(cat "$log")"
    sleep 0.1
done
[ -n "$window" ] || fail "in a Wayland session no window came in 30 s: $(cat "$log")"
sleep 1
! grep -qi "wayland" "$log" || fail "in a Wayland session the game said: $(cat "$log")"
echo "in a Wayland session the window came on the X server, and standard error holds nothing of Wayland"
