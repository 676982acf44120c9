#!/usr/bin/env bash
# Makes, once, a minimal Debian root of SUITE (bookworm, trixie, ...) with
# debootstrap from this machine's own mirror, and keeps it as a tarball in the
# cache; prints the tarball's path on the last line of standard output. A
# later call finds the tarball and returns at once. Shared by fresh-check.sh
# and the portable game's tests, so that one tarball serves both.
#
#   scripts/minimal-root.sh SUITE [--cache DIR]
#
# Needs root and debootstrap (exit 2 without them, saying which). Exit 3 when
# the mirror does not serve SUITE; 1 when debootstrap fails otherwise.
set -euo pipefail

suite=${1:-}
[ -n "$suite" ] || { echo "usage: $0 SUITE [--cache DIR]" >&2; exit 2; }
cache="${HOME:-/root}/.cache/osricvantle-fresh-check"
[ "${2:-}" = --cache ] && cache=$3

tarball="$cache/$suite-minbase.tar"
if [ -f "$tarball" ]; then
    echo "$tarball"
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "minimal-root: needs root (debootstrap)" >&2
    exit 2
fi
if ! command -v debootstrap >/dev/null 2>&1; then
    echo "minimal-root: debootstrap not found (apt-get install debootstrap)" >&2
    exit 2
fi

# The first URI of this machine's Debian sources: the same mirror, whatever it is.
mirror=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null \
         | grep -v security | head -n1 || true)
if [ -z "$mirror" ]; then
    mirror=$(awk '$1 == "deb" && $0 !~ /security/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
fi
mirror="${mirror:-http://deb.debian.org/debian}"

# The machine's own suite gets the machine's sources, security updates
# included, as a new install has them; another suite gets its own suite of
# the same mirror.
host_suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
if [ "$suite" != "$host_suite" ] && command -v curl >/dev/null 2>&1 \
    && ! curl -fsIL --max-time 30 "$mirror/dists/$suite/Release" >/dev/null 2>&1; then
    echo "minimal-root: the mirror $mirror does not serve $suite" >&2
    exit 3
fi

mkdir -p "$cache"
echo "minimal-root: bootstrapping a minimal Debian $suite root from $mirror (once; cached in $tarball)" >&2
seed=$(mktemp -d /var/tmp/minimal-root.XXXXXX)
trap 'rm -rf "$seed"' EXIT
if ! debootstrap --variant=minbase "$suite" "$seed" "$mirror" > "$cache/debootstrap-$suite.log" 2>&1; then
    if grep -q "Failed getting release file\|Release signed by unknown key\|No such script" "$cache/debootstrap-$suite.log"; then
        echo "minimal-root: the mirror $mirror does not serve $suite (see $cache/debootstrap-$suite.log)" >&2
        exit 3
    fi
    echo "minimal-root: debootstrap failed; see $cache/debootstrap-$suite.log" >&2
    exit 1
fi
rm -f "$seed/etc/apt/sources.list"
if [ "$suite" = "$host_suite" ]; then
    cp -a /etc/apt/sources.list.d/. "$seed/etc/apt/sources.list.d/" 2>/dev/null || true
    [ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$seed/etc/apt/sources.list"
    find "$seed/etc/apt/sources.list.d" -type f ! -name '*.sources' ! -name '*.list' -delete
else
    rm -rf "$seed/etc/apt/sources.list.d"/*
    echo "deb $mirror $suite main" > "$seed/etc/apt/sources.list"
fi
tar -C "$seed" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"
echo "$tarball"
