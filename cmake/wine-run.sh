#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM.exe [ARG...]: runs a Windows program under Wine
# as the cross build's tests need it (ctest calls it as the emulator).
#  - its own Wine prefix, made on first use;
#  - Qt's variables passed on: Wine gives a Windows program QT_* variables only
#    when they are named WINEQT_*, and Qt Test logs to standard error only
#    when told to;
#  - no debug chatter, no offer to install Mono or Gecko;
#  - a wineserver kept running between programs, which otherwise each wait
#    seconds for one to start and stop.
set -euo pipefail
export WINEPREFIX="$1"
shift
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
# Stays 60 s after its last program has ended.
wineserver -p60 >/dev/null 2>&1 || true
exec wine "$@"
