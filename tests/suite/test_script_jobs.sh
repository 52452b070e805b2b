#!/usr/bin/env bash
# scripts/build.sh and scripts/test.sh run as many jobs as they are told: JOBS for both, else the tool's own
# variable (CMAKE_BUILD_PARALLEL_LEVEL, CTEST_PARALLEL_LEVEL), else one a processor. Run on copies of the two
# scripts beside an install step that installs nothing, with cmake, ctest and nproc standing in on PATH.
#   test_script_jobs.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/path"
cp "$source_dir/scripts/build.sh" "$source_dir/scripts/test.sh" "$work/tree/scripts/"
printf '#!/bin/sh\n' >"$work/tree/scripts/install-deps.sh"
for tool in cmake ctest; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$tool" "$work" >"$work/path/$tool"
done
printf '#!/bin/sh\necho 7\n' >"$work/path/nproc"
chmod +x "$work/tree/scripts/"*.sh "$work/path/"*

failed=0
# check "SETTINGS" BUILD_JOBS TEST_JOBS: scripts/test.sh run with the settings (NAME=VALUE ...) builds and
# tests with these jobs.
check() {
    local settings=$1 build=$2 test=$3
    : >"$work/calls"
    # shellcheck disable=SC2086
    env -u JOBS -u CMAKE_BUILD_PARALLEL_LEVEL -u CTEST_PARALLEL_LEVEL $settings PATH="$work/path:$PATH" \
        "$work/tree/scripts/test.sh" >/dev/null
    for call in "cmake --build build -j$build" "ctest --test-dir build --output-on-failure -j$test"; do
        if ! grep -qxF -- "$call" "$work/calls"; then
            echo "with '$settings': no '$call' among the calls:"
            sed 's/^/  /' "$work/calls"
            failed=1
        fi
    done
}
check "" 7 7
check "JOBS=3" 3 3
check "CMAKE_BUILD_PARALLEL_LEVEL=2" 2 7
check "CTEST_PARALLEL_LEVEL=5" 7 5
check "JOBS=3 CMAKE_BUILD_PARALLEL_LEVEL=2 CTEST_PARALLEL_LEVEL=5" 3 3
exit $failed
