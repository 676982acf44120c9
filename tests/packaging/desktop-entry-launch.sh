#!/usr/bin/env bash
# Starts the installed program the way a menu does, from the Exec line of its
# desktop entry under a virtual X server, and checks that its window carries
# the class the entry names in StartupWMClass, so the task bar can tell the
# window belongs to the entry. Usage: desktop-entry-launch.sh PREFIX DESKTOP-ID
set -euo pipefail
prefix=$1
entry="$prefix/share/applications/$2.desktop"

field() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
# Field codes such as %f stand for files the menu would pass; there are none.
command_line=$(field Exec | sed 's/ *%[a-zA-Z]//g')
wm_class=$(field StartupWMClass)
[ -n "$command_line" ] || { echo "no Exec in $entry"; exit 1; }
[ -n "$wm_class" ] || { echo "no StartupWMClass in $entry"; exit 1; }

source "$(dirname "$0")/../../scripts/virtual-display.sh"
work=$(mktemp -d)
program=
cleanup() {
    local status=$?
    set +e
    if [ -n "$program" ]; then
        kill "$program" 2>/dev/null
        wait "$program" 2>/dev/null
    fi
    virtual_display_stop
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# A desktop of its own, with a window manager as a session has.
virtual_display_start -screen 0 1024x768x24 2>&1 || exit 1
display=$DISPLAY

mkdir -m 700 "$work/runtime"
# As a desktop session would: no platform forced, the program named by Exec.
env -u QT_QPA_PLATFORM DISPLAY="$display" XDG_RUNTIME_DIR="$work/runtime" \
    sh -c "exec $command_line" >"$work/program.log" 2>&1 &
program=$!

# xwininfo lists each window as: 0x200006 "title": ("instance" "class") ...
pattern="\"VemoChat: Osric Vantle\": (\"[^\"]*\" \"$wm_class\")"
for _ in $(seq 200); do
    if DISPLAY="$display" xwininfo -root -tree | grep -q -- "$pattern"; then
        echo "window of class $wm_class is up"
        exit 0
    fi
    kill -0 "$program" 2>/dev/null || { echo "the program ended:"; cat "$work/program.log"; exit 1; }
    sleep 0.1
done
echo "no main window of class $wm_class; windows:"
DISPLAY="$display" xwininfo -root -tree | grep '"' || true
cat "$work/program.log"
exit 1
