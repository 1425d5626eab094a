#!/usr/bin/env bash
# Profiles a solve with perf (call graphs from frame pointers) and prints the
# functions with the most self time. The tree is built with frame pointers in
# build/profile so that the call graphs are whole.
# Usage: bench/profile.sh [what: sample5 (the sample's #5s, one thread) | long (the long
#        directmates, 8 threads, 60 s each)] [top rows, default 15]
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-sample5}"
rows="${2:-15}"
if ! command -v perf >/dev/null; then
  SUDO=""; if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get install -y -qq linux-perf >/dev/null
fi
cmake -S . -B build/profile -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRENVOLT_TESTS=none \
      -DCMAKE_CXX_FLAGS="-fno-omit-frame-pointer -g1" >/dev/null
cmake --build build/profile -j3 --target brenvolt >/dev/null
program="$PWD/build/profile/brenvolt"
work="$(mktemp -d)"
# Benchmarks run offline: no online tablebase lookups, whatever the defaults.
printf '[chess]\nLichessLevels=-1\n' >"$work/options.ini"
trap 'rm -rf "$work"' EXIT
case "$what" in
  sample5)
    (cd "$work" && perf record -q -F 999 -g -o perf.data "$program" --all --threads 1 --max-moves 5 \
        "$OLDPWD/sample_problems.cp" >/dev/null 2>&1) || true ;;
  long)
    python3 scripts/make_sample_problems.py ../shared/testdata/long-directmates.tsv "$work/long.cp" >/dev/null
    (cd "$work" && perf record -q -F 499 -g -o perf.data "$program" --all --threads 8 --time-limit 60 \
        long.cp >/dev/null 2>&1) || true ;;
  *) echo "usage: bench/profile.sh [sample5|long] [rows]" >&2; exit 2 ;;
esac
perf report -i "$work/perf.data" --no-children --stdio --sort symbol 2>/dev/null \
  | grep -E '^ +[0-9]+\.[0-9]+%' | head -n "$rows"
