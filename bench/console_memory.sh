#!/usr/bin/env bash
# Peak memory of one console run over a long collection: the sample
# collection's entries over and over under new ids (20,000 problems by
# default), solved in the problems' own mode. The run's peak (VmHWM) is read
# once its first problems are done (1,000 by default) and again at its end,
# with the memory resident at those two points (VmRSS): an idle problem gives
# its memory back, so the two should stay within a few percent of each other,
# whatever the length of the collection.
# Usage: bench/console_memory.sh [problems, default 20000] [first, default 1000]
#                                [threads, default the problems' own] [runner options ...]
# The threads go to the runner as --threads, the options after them as they
# stand (e.g. --all --max-moves 3); "first" counts result lines.
# The console runner is taken from $BRENVOLT_BUILD (default build/release), or
# from $BRENVOLT_PROGRAM when that names a program.
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-20000}"
first="${2:-1000}"
threads="${3:-}"
shift $(( $# < 3 ? $# : 3 ))
options=("$@")
[ -n "$threads" ] && options=(--threads "$threads" "${options[@]}")
build="${BRENVOLT_BUILD:-build/release}"
program="${BRENVOLT_PROGRAM:-$PWD/$build/brenvolt}"
[ -x "$program" ] || { ./scripts/release_tree.sh "$build" 3 && cmake --build "$build" -j3 --target brenvolt >/dev/null; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Offline (no online tablebase lookups, whatever the defaults), in a folder of its own.
printf '[chess]\nLichessLevels=-1\n' >"$work/options.ini"
# The sample's entries begin with a line "<id> #<n>" at the start of a line;
# each is written again under the next id until the count is reached.
awk -v count="$count" '
  /^[0-9]+ / { n++; sub(/^[0-9]+/, ""); entry[n] = $0 "\n"; next }
  n { entry[n] = entry[n] $0 "\n" }
  END {
    print "UTF-8\n"
    for (i = 0; i < count; i++) printf "%d%s", i + 1, entry[i % n + 1]
  }' sample_problems.cp >"$work/long.cp"

hwm() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }
rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true; }
(cd "$work" && exec "$program" --options "$work/options.ini" "${options[@]}" "$work/long.cp" >"$work/lines" 2>/dev/null) &
pid=$!
start=$(date +%s.%N)
atFirst="" firstTime="" last="" resident="" residentAtFirst=""
while kill -0 "$pid" 2>/dev/null; do
  now=$(hwm "$pid")
  [ -n "$now" ] && last="$now"
  now=$(rss "$pid")
  [ -n "$now" ] && resident="$now"
  if [ -z "$atFirst" ] && [ "$(grep -c '^\[' "$work/lines" || true)" -ge "$first" ]; then
    atFirst="$last"
    residentAtFirst="$resident"
    firstTime=$(date +%s.%N)
  fi
  sleep 0.2
done
wait "$pid" || true
end=$(date +%s.%N)
lines=$(grep -c '^\[' "$work/lines" || true)
awk -v first="$first" -v count="$count" -v a="${atFirst:-0}" -v b="${last:-0}" -v s="$start" -v f="${firstTime:-$end}" \
    -v e="$end" -v lines="$lines" -v ra="${residentAtFirst:-0}" -v rb="${resident:-0}" 'BEGIN {
  printf "%-34s %10s %12s %10s\n", "point of the run", "peak MB", "resident MB", "time s"
  printf "%-34s %10.1f %12.1f %10.1f\n", "after its first " first " problems", a / 1024, ra / 1024, f - s
  printf "%-34s %10.1f %12.1f %10.1f\n", "at its end (" lines " of " count " lines)", b / 1024, rb / 1024, e - s
  if (a > 0) printf "growth: %.1f %%\n", (b - a) * 100 / a
}'
