#!/usr/bin/env bash
# Builds and runs the whole suite: everything under AddressSanitizer + UndefinedBehaviorSanitizer,
# then the threaded tests again under ThreadSanitizer, then every fuzz target for a short while
# (VELMORANT_FUZZ_SECONDS each, 10 by default). Any sanitizer report or finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-layers.sh
scripts/check-format.sh

jobs=${VELMORANT_JOBS:-$(nproc)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORANT_SANITIZE=address,undefined \
    -DVELMORANT_BUILD_BENCHMARKS=OFF
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"
scripts/check-package.sh build/asan

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORANT_SANITIZE=thread \
    -DVELMORANT_BUILD_BENCHMARKS=OFF
cmake --build build/tsan -j "$jobs" --target threaded_tests
ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L threaded --no-tests=ignore

scripts/fuzz.sh all "${VELMORANT_FUZZ_SECONDS:-10}"
