#!/usr/bin/env bash
# Builds everything and runs every test, JOBS at a time (else CTEST_PARALLEL_LEVEL, else one a processor;
# JOBS limits the build's jobs too).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"${JOBS:-${CTEST_PARALLEL_LEVEL:-$(nproc)}}" "$@"
