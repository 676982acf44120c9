# shellcheck shell=bash
# Sourced: a virtual X display of one's own, for the benchmarks and the tests
# that drive a real window.
#
#   virtual_display_start [--no-wm] [XVFB-OPTION...]
#
# starts Xvfb on a display it picks itself (-displayfd: runs side by side
# never collide), with -screen 0 1280x1024x24 -dpi 96 unless options are
# given, then openbox on it unless --no-wm, waits until each is up and exports
# DISPLAY. virtual_display_stop stops both by their process ids; callers call
# it from their EXIT trap.

virtual_display_pids=()

virtual_display_start() {
    local wm=1
    if [ "${1:-}" = --no-wm ]; then
        wm=0
        shift
    fi
    local options=("$@")
    [ ${#options[@]} -gt 0 ] || options=(-screen 0 1280x1024x24 -dpi 96)
    local dir xvfb
    dir=$(mktemp -d)
    Xvfb -displayfd 3 "${options[@]}" -nolisten tcp 3> "$dir/display" 2> "$dir/log" &
    xvfb=$!
    virtual_display_pids+=("$xvfb")
    for _ in $(seq 100); do
        [ -s "$dir/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$dir/display" ]; then
        echo "virtual display: Xvfb did not start: $(tail -n 5 "$dir/log")" >&2
        rm -rf "$dir"
        return 1
    fi
    export DISPLAY=":$(head -n1 "$dir/display")"
    rm -rf "$dir"
    [ "$wm" -eq 1 ] || return 0
    openbox --sm-disable > /dev/null 2>&1 &
    virtual_display_pids+=($!)
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    echo "virtual display: openbox did not start on $DISPLAY" >&2
    return 1
}

virtual_display_stop() {
    local pid i
    # The window manager before its server.
    for ((i = ${#virtual_display_pids[@]} - 1; i >= 0; i--)); do
        pid=${virtual_display_pids[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    virtual_display_pids=()
}
