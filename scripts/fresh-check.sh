#!/usr/bin/env bash
# For developers, not CI: tries the README's two commands as a newcomer would,
# on a new minimal Debian 12 root. Bootstraps the root with debootstrap from
# this machine's own apt sources (kept as a tarball after the first time),
# clones the current commit into it with ../shared beside it, and there, with a
# clean environment and no terminal:
#   1. runs `bash scripts/test.sh` with nothing but HOME and PATH set, which
#      must exit 0;
#   2. starts `bash scripts/run.sh` with no display, which must say how to go
#      on in one line and exit 1;
#   3. starts `bash scripts/run.sh` under a virtual display and waits for the
#      chat window to appear.
# Prints each phase's time and the ctest summaries; exits 1 if a phase fails.
# Needs root (debootstrap, chroot and mounts). Usage:
#   scripts/fresh-check.sh [--keep] [--cache DIR]
# --keep leaves the root in place (its path is printed); the cache defaults to
# ~/.cache/osricvantle-fresh-check.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

keep=0
cache="${HOME:-/root}/.cache/osricvantle-fresh-check"
while [ $# -gt 0 ]; do
    case "$1" in
        --keep) keep=1 ;;
        --cache) cache="$2"; shift ;;
        *) echo "usage: $0 [--keep] [--cache DIR]" >&2; exit 2 ;;
    esac
    shift
done

if [ "$(id -u)" -ne 0 ]; then
    echo "fresh-check: needs root (debootstrap, chroot and mounts)" >&2
    exit 2
fi
for tool in debootstrap git tar; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "fresh-check: $tool not found (apt-get install debootstrap git tar)" >&2
        exit 2
    fi
done
if [ ! -d ../shared ]; then
    echo "fresh-check: ../shared not found beside the checkout" >&2
    exit 2
fi
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "fresh-check: note: uncommitted changes are not checked; this checks commit ${commit:0:12}"
fi

started=$SECONDS
phase_start=$SECONDS
phase() { phase_start=$SECONDS; echo "== $*"; }
phase_done() { echo "   $1 in $(( (SECONDS - phase_start) / 60 )) min $(( (SECONDS - phase_start) % 60 )) s"; }

# The minimal Debian 12 root, bootstrapped once and kept as a tarball (the
# portable game's tests unpack the same one).
if [ ! -f "$cache/bookworm-minbase.tar" ]; then
    phase "bootstrapping a minimal Debian 12 root (once; cached in $cache)"
fi
tarball=$(bash scripts/minimal-root.sh bookworm --cache "$cache" | tail -n1) || {
    echo "fresh-check: no minimal root" >&2; exit 1; }

root=$(mktemp -d /var/tmp/fresh-root.XXXXXX)
mounted=()
cleanup() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
    if [ "$keep" -eq 1 ]; then
        echo "fresh-check: the root is kept in $root"
    else
        rm -rf "$root"
    fi
}
trap cleanup EXIT

phase "unpacking the root and cloning ${commit:0:12}"
tar -C "$root" -xf "$tarball"
mount_in() { mkdir -p "$root$2"; mount "${@:3}" "$1" "$root$2"; mounted+=("$root$2"); }
mount_in proc /proc -t proc
mount_in sysfs /sys -t sysfs
mount_in /dev /dev --bind
mount_in devpts /dev/pts -t devpts -o newinstance,ptmxmode=0666
mount_in tmpfs /dev/shm -t tmpfs
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mkdir -p "$root/build"
git clone -q --no-hardlinks "$repo" "$root/build/main"
git -C "$root/build/main" checkout -q "$commit"
cp -a ../shared "$root/build/shared"
phase_done "ready"

# A clean environment, no terminal, in a session of its own, as CI runs it;
# the tests get one as empty as a service's, without even a locale, since
# that is where a test leaning on the caller's environment fails.
inside_bare() {
    setsid chroot "$root" /usr/bin/env -i HOME=/root \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "cd /build/main && $1" < /dev/null
}
inside() {
    setsid chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 CI=true \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "cd /build/main && $1" < /dev/null
}

status=0
log="$cache/test.log"
phase "bash scripts/test.sh (log: $log)"
if inside_bare 'bash scripts/test.sh' > "$log" 2>&1; then
    phase_done "passed"
else
    phase_done "FAILED (exit $?)"
    tail -n 40 "$log"
    status=1
fi
grep -E 'tests passed|tests failed' "$log" | sed 's/^/   ctest: /' || true

log="$cache/run-nodisplay.log"
phase "bash scripts/run.sh with no display"
set +e
inside 'bash scripts/run.sh' > "$log" 2>&1
code=$?
set -e
if [ "$code" -eq 1 ] && [ "$(wc -l < "$log")" -eq 1 ] && grep -q 'xvfb-run -a bash scripts/run.sh' "$log"; then
    echo "   exit 1: $(cat "$log")"
else
    echo "   FAILED: exit $code, expected 1 and one line naming xvfb-run; output:"
    cat "$log"
    status=1
fi

log="$cache/run.log"
phase "bash scripts/run.sh under xvfb-run, waiting for the window (log: $log)"
# The window is found by its caption; the program is closed once it is seen.
if inside 'xvfb-run --server-num=$((200 + RANDOM % 400)) -s "-screen 0 1280x1024x24 -dpi 96" bash -c '\''
        bash scripts/run.sh & pid=$!
        for ((i = 0; i < 600; i++)); do
            if xwininfo -root -tree 2>/dev/null | grep -q "\"VemoChat: Osric Vantle\""; then
                echo "window up after $i s"; kill $pid; wait $pid 2>/dev/null; exit 0
            fi
            kill -0 $pid 2>/dev/null || { echo "run.sh ended before a window appeared"; exit 1; }
            sleep 1
        done
        echo "no window after 600 s"; kill $pid; exit 1'\''' > "$log" 2>&1; then
    phase_done "$(grep 'window up' "$log")"
else
    phase_done "FAILED"
    tail -n 20 "$log"
    status=1
fi

echo "== fresh-check: $([ "$status" -eq 0 ] && echo passed || echo FAILED) in $(( (SECONDS - started) / 60 )) min"
exit "$status"
