#!/usr/bin/env bash
# Installs what the project needs and builds it into build/.
# WMS_WERROR=ON makes a warning in the project's own code fail the build, as CI builds it. The build runs
# JOBS jobs (else CMAKE_BUILD_PARALLEL_LEVEL, else one a processor).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWMS_WERROR="${WMS_WERROR:-OFF}" >/dev/null
cmake --build build -j"${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
