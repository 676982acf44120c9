#!/usr/bin/env bash
# Makes `apt-get source PACKAGE=VERSION` work: when apt knows no source of it,
# adds deb-src entries for the machine's own deb mirrors and updates once.
#   scripts/deb-src.sh PACKAGE=VERSION
set -euo pipefail
apt-get source --print-uris "$1" >/dev/null 2>&1 && exit 0
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
list=/etc/apt/sources.list.d/osricvantle-deb-src.sources
sed -e 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources 2>/dev/null \
    | "${sudo[@]}" tee "$list" >/dev/null
if [ ! -s "$list" ] && [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list \
        | "${sudo[@]}" tee /etc/apt/sources.list.d/osricvantle-deb-src.list >/dev/null
    "${sudo[@]}" rm -f "$list"
fi
"${sudo[@]}" apt-get update -q >/dev/null
