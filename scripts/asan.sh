#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and runs every test.
#   ./scripts/asan.sh [CTEST ARGS...]      e.g. ./scripts/asan.sh -R Ems
# Every program and plug-in of the build is instrumented; a plug-in loaded with dlopen finds the sanitizer
# runtime already in the test process, so nothing is preloaded. A finding fails its test, and its report is
# in the test's output (build-asan/Testing/Temporary/LastTest.log). Slow: about five times the plain run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined" -DWMS_BUILD_BENCH=OFF >/dev/null
# The options hold for the build too, which runs every test program to list its tests.
# Leaks are reported, but for those of system libraries that keep memory for the life of the process
# (scripts/lsan.supp). abort_on_error=0 keeps the exit status a test can read. Qt's JSON reader, which reads
# the tests' offscreen screens, frees with free() what it took with operator new; no suppression reaches that
# report, so mismatched allocations are not checked.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:alloc_dealloc_mismatch=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cmake --build build-asan -j"${ASAN_JOBS:-$(nproc)}"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-asan --output-on-failure -j"${ASAN_JOBS:-$(nproc)}" "$@"
