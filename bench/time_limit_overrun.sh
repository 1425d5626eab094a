#!/usr/bin/env bash
# Solves every problem of the sample collection and of the published
# directmates table (or of the table given), one process per problem, with a
# short time limit, and measures each solve's wall time: a solve must end soon
# after its limit whatever it is busy with (the pre-analysis, the heuristics
# trials, the searches). Prints the problems that ran past the limit and the
# worst overrun, both as the wall time of the process (loading and exit
# included) and as the solve's own time in its result line (the time from the
# limit to the stop being heard), and the most live threads of a process,
# sampled from /proc every 20 ms.
# Usage: bench/time_limit_overrun.sh [time limit in seconds, default 1] [threads, default 1]
#        [extra stipulation: solve every problem as a mate in this many moves instead; "" keeps each own]
#        [table: a directmates table such as tests/data/long-directmates.tsv, solved alone]
# The console runner is taken from $BRENVOLT_BUILD (default build/release, which is built first).
set -euo pipefail
cd "$(dirname "$0")/.."
limit="${1:-1}"
threads="${2:-1}"
moves="${3:-}"
given="${4:-}"
build="${BRENVOLT_BUILD:-build/release}"
if [ -z "${BRENVOLT_BUILD:-}" ]; then
  ./scripts/release_tree.sh build/release 3
  cmake --build build/release -j3 --target brenvolt >/dev/null
fi
program="$(cd "$build" && pwd)/brenvolt"
work="$(mktemp -d)"
# Benchmarks run offline: no online tablebase lookups, whatever the defaults.
printf '[chess]\nLichessLevels=-1\n' >"$work/options.ini"
trap 'rm -rf "$work"' EXIT

if [ -n "$given" ]; then
  python3 scripts/make_sample_problems.py "$given" "$work/given.cp" >/dev/null
  collections=("$work/given.cp")
else
  collections=("$PWD/sample_problems.cp")
  table=../shared/testdata/directmates.tsv
  if [ -f "$table" ]; then
    python3 scripts/make_sample_problems.py "$table" "$work/directmates.cp" >/dev/null
    # The sample collection is written from this table: one run covers both.
    if ! cmp -s "$work/directmates.cp" sample_problems.cp; then collections+=("$work/directmates.cp"); fi
  fi
fi

worst=0
worst_at=""
worst_solve=0
worst_solve_at=""
most_threads=0
most_threads_at=""
over=0
count=0
for collection in "${collections[@]}"; do
  if [ -n "$moves" ]; then
    sed -E "s/^([0-9]+) #[0-9]+\$/\\1 #$moves/" "$collection" > "$work/long.cp"
    collection="$work/long.cp"
  fi
  for id in $(awk '$2 ~ /^#[0-9]+$/ { print $1 }' "$collection"); do
    start=$(date +%s%N)
    (cd "$work" && exec "$program" --all --threads "$threads" --time-limit "$limit" --id "$id" "$collection" \
        >"$work/out.txt" 2>/dev/null) &
    pid=$!
    peak=0
    while kill -0 "$pid" 2>/dev/null; do
      live=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
      if [ -n "$live" ] && [ "$live" -gt "$peak" ]; then peak=$live; fi
      sleep 0.02
    done
    wait "$pid" || true
    end=$(date +%s%N)
    line=$(grep '^\[' "$work/out.txt" | head -1 || true)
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
    # The solve's own time, for a solve the limit cut short.
    solve_ms=$(sed -n 's/.*time limit hit (\([0-9]*\) msec).*/\1/p' <<<"$line")
    if [ -n "$solve_ms" ] && [ $((solve_ms - limit * 1000)) -gt "$worst_solve" ]; then
      worst_solve=$((solve_ms - limit * 1000))
      worst_solve_at="$(basename "$collection") #$id"
    fi
    if [ "$peak" -gt "$most_threads" ]; then
      most_threads=$peak
      most_threads_at="$(basename "$collection") #$id"
    fi
  done
done
printf 'problems: %d, past the limit: %d, worst overrun: %d ms%s\n' "$count" "$over" "$worst" \
  "${worst_at:+ ($worst_at)}"
printf 'worst overrun in the solve'"'"'s own time: %d ms%s; most live threads: %d%s\n' "$worst_solve" \
  "${worst_solve_at:+ ($worst_solve_at)}" "$most_threads" "${most_threads_at:+ ($most_threads_at)}"
