#!/usr/bin/env bash
# The build lists the tests of each test program (gtest_discover_tests runs it with --gtest_list_tests), on
# any machine: one whose session set no XDG_RUNTIME_DIR included. Each program lists its tests and says
# nothing on standard error, so the build's output holds only the build.
#   test_quiet_listing.sh PROGRAM...
set -euo pipefail
if [ "$#" -eq 0 ]; then
    echo "no test programs given"
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
for program in "$@"; do
    status=0
    env -u XDG_RUNTIME_DIR "$program" --gtest_list_tests >"$work/out" 2>"$work/err" || status=$?
    if [ "$status" -ne 0 ] || [ ! -s "$work/out" ] || [ -s "$work/err" ]; then
        echo "$program --gtest_list_tests: exit status $status, $(wc -l <"$work/out") lines listed;" \
            "on standard error:"
        sed 's/^/  /' "$work/err"
        failed=1
    fi
done
exit "$failed"
