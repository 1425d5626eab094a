#!/usr/bin/env bash
# Builds the program and runs its main job.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRENVOLT_TESTS=slow >/dev/null
cmake --build build/release -j "$(nproc)" --target brenvolt
exec ./build/release/brenvolt "$@"
