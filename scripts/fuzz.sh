#!/usr/bin/env bash
# Runs a fuzz target (or all of them) for SECONDS each, under ASan and UBSan, from the seeds in
# fuzz/corpus/TARGET and what earlier runs found (kept in build/fuzz/corpus/TARGET). A finding
# fails the run and lies in build/fuzz/findings/.
#   scripts/fuzz.sh TARGET SECONDS     e.g. scripts/fuzz.sh profile_store 1800
#   scripts/fuzz.sh all SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -ne 2 || ! $2 =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/fuzz.sh TARGET|all SECONDS (targets: $(ls fuzz/corpus | tr '\n' ' '))" >&2
    exit 1
fi
target=$1
seconds=$2
jobs=${VELMORANT_JOBS:-$(nproc)}
build=build/fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DVELMORANT_SANITIZE=address,undefined -DVELMORANT_BUILD_TESTS=OFF \
    -DVELMORANT_BUILD_BENCHMARKS=OFF -DVELMORANT_BUILD_FUZZERS=ON >/dev/null
cmake --build "$build" -j "$jobs" --target fuzzers

if [[ $target == all ]]; then
    targets=$(ls fuzz/corpus)
elif [[ -d fuzz/corpus/$target ]]; then
    targets=$target
else
    echo "fuzz: no target $target" >&2
    exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/findings"
for name in $targets; do
    mkdir -p "$build/corpus/$name"
    log="$build/findings/$name.log"
    if ! "$build/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$name-" \
        "$build/corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "fuzz $name: FOUND a failure; the input is in $build/findings/" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz $name: ${runs:-?} runs in ${seconds} s, no finding"
done
