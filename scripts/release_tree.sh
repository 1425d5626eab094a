#!/usr/bin/env bash
# Configures the optimised tree with a profile of the engine at work: an
# instrumented copy (build/pgo-train) solves the signature collection and counts
# perft, and the optimised tree compiles with those branch counts. The answers
# are the same; the code is laid out for the paths the search takes. The profile
# is made again when a source of the engine or its tools has changed (a hash of
# them is kept beside it). Without GCC the tree is configured plainly.
# Usage: scripts/release_tree.sh [tree, default build/release] [jobs, default all cores]
set -euo pipefail
cd "$(dirname "$0")/.."
tree="${1:-build/release}"
jobs="${2:-$(nproc)}"
plain=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBRENVOLT_TESTS=slow)
if ! "${CXX:-c++}" --version 2>/dev/null | grep -qi 'gcc\|g++\|free software foundation'; then
  cmake -S . -B "$tree" "${plain[@]}" -DBRENVOLT_PGO=OFF >/dev/null
  exit 0
fi
profile="$PWD/build/pgo-profile"
train="$PWD/build/pgo-train"
key=$(find src bench CMakeLists.txt -type f \( -name '*.cpp' -o -name '*.h' -o -name 'CMakeLists.txt' \) -print0 \
        | sort -z | xargs -0 sha1sum | sha1sum | cut -d' ' -f1)
if [ "$(cat "$profile/sources.sha1" 2>/dev/null)" != "$key" ]; then
  echo "Making the optimisation profile (an instrumented build solves the signature collection) ..." >&2
  cmake -S . -B "$train" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRENVOLT_TESTS=none \
        -DBRENVOLT_PGO=GENERATE -DBRENVOLT_PGO_DIR="$profile" >/dev/null
  cmake --build "$train" -j "$jobs" --target signature perft >/dev/null
  rm -rf "$profile"
  mkdir -p "$profile"
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  # The signature's problems cover the search's levels, heuristics and stores;
  # perft covers the generators and move-makers.
  (cd "$work" && "$train/bench/signature" -s >/dev/null 2>&1)
  (cd "$work" && "$train/bench/perft" "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1" 4 >/dev/null)
  echo "$key" >"$profile/sources.sha1"
fi
cmake -S . -B "$tree" "${plain[@]}" -DBRENVOLT_PGO=USE -DBRENVOLT_PGO_DIR="$profile" >/dev/null
