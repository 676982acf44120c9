#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM.exe [ARG...]: runs a Windows program under Wine
# as the cross build's tests need it (ctest calls it as the emulator).
#  - its own Wine prefix, made on first use;
#  - Qt's variables passed on: Wine gives a Windows program QT_* variables only
#    when they are named WINEQT_*, and Qt Test logs to standard error only
#    when told to;
#  - a UTF-8 locale: Wine maps Unicode file names through the Unix locale's
#    character set, and with none set (a service, `env -i`) that is ASCII,
#    where a Russian name cannot be made; C.UTF-8 is on every Debian;
#  - no debug chatter, no offer to install Mono or Gecko;
#  - a wineserver and Wine's background programs kept running between
#    programs, which otherwise each wait for them to start and stop.
set -euo pipefail
export WINEPREFIX="$1"
shift
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
    # LC_ALL, when set, outranks LC_CTYPE; the caller's language stays.
    if [ -n "${LC_ALL:-}" ]; then
        export LC_ALL=C.UTF-8
    else
        export LC_CTYPE=C.UTF-8
    fi
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export QT_FORCE_STDERR_LOGGING=1
while IFS='=' read -r name _; do
    case "$name" in
        QT_*) export "WINE$name=${!name}" ;;
    esac
done < <(env)

if [ ! -f "$WINEPREFIX/.osric-ready" ]; then
    mkdir -p "$WINEPREFIX"
    exec 8>"$WINEPREFIX.lock"
    flock 8
    if [ ! -f "$WINEPREFIX/.osric-ready" ]; then
        wineboot --init >/dev/null 2>&1 || true
        wineserver -w
        touch "$WINEPREFIX/.osric-ready"
    fi
    exec 8>&-
fi
# The server stays 60 s after its last program has ended. Wine's own
# background programs (services, the desktop) are started here with no
# descriptor of the caller's: started by the program, they would hold its
# output open, and ctest would wait for them to end.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

# Now and then, on a loaded machine, Wine refuses Qt's event dispatcher the
# hidden window its timers run on ("CreateWindow() for QEventDispatcherWin32
# internal window failed"); the program then runs without timers, and a test
# of anything timed fails for Wine's sake. Such a run is made once more, and
# says so; any other failure stands.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
run() { { wine "$@" 2>&1 1>&3 3>&- | tee "$errors" >&2 3>&-; } 3>&1; }
status=0
run "$@" || status=$?
if [ "$status" -ne 0 ] && grep -q 'CreateWindow() for QEventDispatcherWin32 internal window failed' "$errors"; then
    echo "wine-run: Wine refused the event dispatcher its window; running $1 once more" >&2
    status=0
    run "$@" || status=$?
fi
exit "$status"
