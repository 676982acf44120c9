#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
# The same suite built with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# with a short run of each fuzz target (see docs/robustness.md).
bash scripts/test-sanitized.sh
