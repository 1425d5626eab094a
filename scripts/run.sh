#!/usr/bin/env bash
# Builds the programs and runs the main job: with a display, the window on the
# sample collection; without one, the console runner solves the sample
# collection in regression mode (and says why).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/release_tree.sh build/release
if [ "$#" -eq 0 ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  cmake --build build/release -j "$(nproc)" --target brenvolt-window
  exec ./build/release/brenvolt-window sample_problems.cp
fi
cmake --build build/release -j "$(nproc)" --target brenvolt
# The console mode: with no arguments it solves the sample collection (mates
# up to three moves, all solutions, one thread) in regression mode; any
# arguments go to the program as they are.
if [ "$#" -eq 0 ]; then
  echo "No display found (DISPLAY is not set): running the console runner on sample_problems.cp instead of the window." >&2
  exec ./build/release/brenvolt --regression --all --threads 1 --max-moves 3 sample_problems.cp
fi
exec ./build/release/brenvolt "$@"
