#!/usr/bin/env bash
# Installs what is missing, then configures and builds the project in build/:
# everything, or the targets given as --target NAME.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel "$(nproc)" "$@"
