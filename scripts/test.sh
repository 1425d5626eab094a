#!/usr/bin/env bash
# Builds and runs every test: the main suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the long cases in an optimised build.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
      -DBRENVOLT_SANITIZE=ON -DBRENVOLT_TESTS=fast
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan -j "$jobs" --output-on-failure

./scripts/release_tree.sh build/release "$jobs"
cmake --build build/release -j "$jobs"
ctest --test-dir build/release -j "$jobs" --output-on-failure --no-tests=ignore
