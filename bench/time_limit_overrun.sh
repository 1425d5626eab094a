#!/usr/bin/env bash
# Solves every problem of the sample collection and of the published
# directmates table, one process per problem, with a short time limit, and
# measures each solve's wall time: a solve must end soon after its limit
# whatever it is busy with (the pre-analysis, the heuristics trials, the
# searches). Prints the problems that ran past the limit and the worst overrun.
# Usage: bench/time_limit_overrun.sh [time limit in seconds, default 1] [threads, default 1]
#        [extra stipulation: solve every problem as a mate in this many moves instead]
set -euo pipefail
cd "$(dirname "$0")/.."
limit="${1:-1}"
threads="${2:-1}"
moves="${3:-}"
./scripts/release_tree.sh build/release 3
cmake --build build/release -j3 --target brenvolt >/dev/null
program="$PWD/build/release/brenvolt"
work="$(mktemp -d)"
# Benchmarks run offline: no online tablebase lookups, whatever the defaults.
printf '[chess]\nLichessLevels=-1\n' >"$work/options.ini"
trap 'rm -rf "$work"' EXIT

collections=("$PWD/sample_problems.cp")
table=../shared/testdata/directmates.tsv
if [ -f "$table" ]; then
  python3 scripts/make_sample_problems.py "$table" "$work/directmates.cp" >/dev/null
  # The sample collection is written from this table: one run covers both.
  if ! cmp -s "$work/directmates.cp" sample_problems.cp; then collections+=("$work/directmates.cp"); fi
fi

worst=0
worst_at=""
over=0
count=0
for collection in "${collections[@]}"; do
  if [ -n "$moves" ]; then
    sed -E "s/^([0-9]+) #[0-9]+\$/\\1 #$moves/" "$collection" > "$work/long.cp"
    collection="$work/long.cp"
  fi
  for id in $(awk '$2 ~ /^#[0-9]+$/ { print $1 }' "$collection"); do
    start=$(date +%s%N)
    line=$(cd "$work" && "$program" --all --threads "$threads" --time-limit "$limit" --id "$id" "$collection" 2>/dev/null || true)
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    overrun=$(( ms - limit * 1000 ))
    count=$((count + 1))
    if [ "$overrun" -gt 0 ]; then
      over=$((over + 1))
      if [ "$overrun" -gt 1000 ]; then
        printf '%s #%s: %d ms wall, %d ms past the limit: %s\n' "$(basename "$collection")" "$id" "$ms" "$overrun" "$line"
      fi
    fi
    if [ "$overrun" -gt "$worst" ]; then
      worst=$overrun
      worst_at="$(basename "$collection") #$id"
    fi
  done
done
printf 'problems: %d, past the limit: %d, worst overrun: %d ms%s\n' "$count" "$over" "$worst" \
  "${worst_at:+ ($worst_at)}"
