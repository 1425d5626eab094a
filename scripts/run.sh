#!/usr/bin/env bash
# Builds the program and runs its main job.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRENVOLT_TESTS=slow >/dev/null
cmake --build build/release -j "$(nproc)" --target brenvolt
# Until the window exists the main job is the console mode: with no arguments
# it solves the sample collection (mates up to three moves, all solutions, one
# thread) in regression mode; any arguments go to the program as they are.
if [ "$#" -eq 0 ]; then
  exec ./build/release/brenvolt --regression --all --threads 1 --max-moves 3 sample_problems.cp
fi
exec ./build/release/brenvolt "$@"
