#!/usr/bin/env bash
# Runs lintian on the one .deb in DEB-DIR and fails on any error or warning,
# printing every tag it reports (informational ones too, for the log).
# Usage: lintian-clean.sh DEB-DIR
set -euo pipefail
shopt -s nullglob
debs=("$1"/*.deb)
[ "${#debs[@]}" -eq 1 ] || { echo "expected one .deb in $1, found ${#debs[@]}"; exit 1; }
lintian --display-info --fail-on error,warning "${debs[0]}"
echo "lintian: no error and no warning for ${debs[0]##*/}"
