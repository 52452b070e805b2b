#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) into build-fuzz/ and runs each for a bounded time.
#   ./scripts/fuzz.sh [SECONDS] [TARGET...]
# SECONDS per target, a minute by default; every target in fuzz/ when none is named. The seed corpus in
# fuzz/corpus/ is only read: what a run learns goes to build-fuzz/corpus/, a finding to build-fuzz/findings/.
# Exits 0 when no target found anything. (The normal build runs each target once over its seeds in the suite.)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

# clang and libFuzzer's runtime, beside the packages of the normal build.
./scripts/install-deps.sh --fuzz

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DWMS_BUILD_FUZZ=ON -DWMS_BUILD_TESTS=OFF -DWMS_BUILD_BENCH=OFF >/dev/null
if ! cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}" >build-fuzz/build.log 2>&1; then
    cat build-fuzz/build.log >&2
    exit 1
fi

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1
failed=()
for t in "${targets[@]}"; do
    echo "== $t: ${seconds}s"
    mkdir -p "build-fuzz/corpus/$t" build-fuzz/findings
    if ! "build-fuzz/fuzz/$t" "build-fuzz/corpus/$t" "fuzz/corpus/$t" -max_total_time="$seconds" \
        -artifact_prefix="build-fuzz/findings/$t-" -print_final_stats=1 2>"build-fuzz/$t.log"; then
        failed+=("$t")
        tail -40 "build-fuzz/$t.log"
    fi
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "build-fuzz/$t.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: findings in ${failed[*]} (inputs in build-fuzz/findings/)" >&2
    exit 1
fi
echo "fuzz: no findings"
