#!/usr/bin/env bash
# Builds the program and runs it from its build folder; without a mouse attached it runs against
# the virtual mouse with the cable attached.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORANT_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)"
exec scripts/run-program.sh build/release/bin
