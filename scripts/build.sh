#!/usr/bin/env bash
# Installs what is missing, then configures (preset debian) and builds the
# project in build/: everything, or the targets given as --target NAME.
# OSRIC_PORTABLE_GAME in the environment names the portable game
# (scripts/build-portable.sh) for the install to carry and the tests to check;
# without it there is none. OSRIC_JOBS: parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/preset.sh
bash scripts/install-deps.sh
configure_preset debian build \
    -DOSRIC_PORTABLE_GAME="${OSRIC_PORTABLE_GAME:-}" -DOSRIC_WINDOWS_GAME="${OSRIC_WINDOWS_GAME:-}" \
    -DOSRIC_WINDOWS_PROBE="${OSRIC_WINDOWS_PROBE:-}"
cmake --build --preset debian --parallel "$jobs" "$@"
