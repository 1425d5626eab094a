#!/usr/bin/env bash
# Solves the long published directmates (tests/data/long-directmates.tsv, #6 to
# #11), one console process per problem, all key moves, and prints one line per
# problem: its id, n, the keys found, the wall time, the pass that proved each
# key (from the moves log; "x3" after it when the forced-mate root proved it
# three times), the nodes searched and the verdict. Then the number proved,
# the total time and the worst time-limit overrun. The moves log slows a solve
# many times over (every thread writes under one lock), so each problem is
# solved twice: the figures come from a run without it, the passes from a run
# with it (the same limit; a key the logged run did not reach shows "-").
# Usage: bench/solve_long.sh [threads, default 1] [seconds per problem, default 60] [table]
# BRENVOLT_LONG_PASSES=0 leaves the logged runs out (the passes column shows
# "-"): the figures are the same and the benchmark takes half the time.
# The console runner is taken from $BRENVOLT_BUILD (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
threads="${1:-1}"
limit="${2:-60}"
table="${3:-tests/data/long-directmates.tsv}"
build="${BRENVOLT_BUILD:-build/release}"
if [ ! -x "$build/brenvolt" ] || [ -z "${BRENVOLT_BUILD:-}" ]; then
  ./scripts/release_tree.sh "$build" 3
  cmake --build "$build" -j3 --target brenvolt >/dev/null
fi
program="$(cd "$build" && pwd)/brenvolt"
work="$(mktemp -d)"
# Benchmarks run offline: no online tablebase lookups, whatever the defaults.
printf '[chess]\nLichessLevels=-1\n' >"$work/options.ini"
trap 'rm -rf "$work"' EXIT
python3 scripts/make_sample_problems.py "$table" "$work/long.cp" >/dev/null

printf '%-13s %3s %-28s %8s %-34s %14s  %s\n' id n keys seconds "passes (key@pass)" nodes verdict
proved=0
count=0
total_ms=0
worst=0
worst_at=""
for id in $(awk '$2 ~ /^#[0-9]+$/ { print $1 }' "$work/long.cp"); do
  name=$(awk -v id="$id" '$1 == id && $2 ~ /^#/ { want = 1; n = substr($2, 2) }
                          want && /Description:/ { print $2, n; exit }' "$work/long.cp")
  dir="$work/p$id"
  mkdir "$dir"
  start=$(date +%s%N)
  (cd "$dir" && "$program" --options "$work/options.ini" --all --threads "$threads" --time-limit "$limit" --id "$id" --nodes \
      "$work/long.cp" >out.txt 2>err.txt) || true
  end=$(date +%s%N)
  if [ "${BRENVOLT_LONG_PASSES:-1}" != 0 ]; then
    (cd "$dir" && "$program" --options "$work/options.ini" --all --threads "$threads" --time-limit "$limit" --id "$id" --log-moves \
        "$work/long.cp" >/dev/null 2>&1) || true
  fi
  ms=$(( (end - start) / 1000000 ))
  total_ms=$((total_ms + ms))
  count=$((count + 1))
  overrun=$(( ms - limit * 1000 ))
  if [ "$overrun" -gt "$worst" ]; then worst=$overrun; worst_at="${name%% *}"; fi
  line=$(grep '^\[' "$dir/out.txt" | head -1 || true)
  nodes=$(sed -n 's/^Problem [0-9]*: \([0-9]*\) nodes searched\.$/\1/p' "$dir/err.txt" | head -1)
  # Keys: the answer when the line says ok, else the list the line gives.
  case "$line" in
    *" M0 ok ("*) verdict=ok; proved=$((proved + 1))
      keys=$(awk -v id="$id" '$1 == id && $2 ~ /^#/ { want = 1 } want && /Answer:/ { sub(/.*Answer: */, ""); gsub(/ /, ""); print; exit }' "$work/long.cp") ;;
    *"time limit hit"*) verdict="cut short"
      keys=$(sed -n 's/.*key moves found so far: \(.*\)\.$/\1/p' <<<"$line" | tr -d ' ') ;;
    *failed*) verdict=FAILED
      keys=$(sed -n 's/.*found: \(.*\); should be.*/\1/p' <<<"$line" | sed 's/[0-9]*\. //g' | tr -d ' ') ;;
    *) verdict="? $line"; keys="" ;;
  esac
  # The root lines of the moves logs: "<tab>1.<move> <id> Pass <pass> ...". A
  # forced-mate root writes "<tab>1.mate" under a move it proves; a move the
  # plain search proves carries no result line, but no later pass tries it
  # again, so its last pass is the one that proved it. A key with no root
  # line was known before the passes (pre-analysis) or not reached: "-".
  passes=$( (cat "$dir"/MovesLogger_problem*_thread*.log 2>/dev/null || true) | awk -v keys="$keys" '
    /^\t1\.[^ ]+ [^ ]+ Pass / { move = substr($1, 3); pass = $4; if (pass > last[move]) last[move] = pass; next }
    /^\t1\.mate$/ { if (!(move in mate)) mate[move] = pass; proofs[move]++; move = "" }
    END {
      n = keys == "none" ? 0 : split(keys, list, ",")
      for (i = 1; i <= n; i++) {
        m = list[i]
        p = (m in mate) ? mate[m] (proofs[m] > 1 ? "x" proofs[m] : "") : (m in last) ? last[m] : "-"
        s = s (i > 1 ? "," : "") m "@" p
      }
      print s
    }' || true)
  printf '%-13s %3s %-28s %8.1f %-34s %14s  %s\n' "${name%% *}" "${name##* }" "${keys:--}" \
    "$(awk -v ms="$ms" 'BEGIN { print ms / 1000 }')" "${passes:--}" "${nodes:--}" "$verdict"
  rm -rf "$dir"
done
printf 'proved: %d of %d, total %.1f s, threads %d, limit %d s, worst overrun: %d ms%s\n' "$proved" "$count" \
  "$(awk -v ms="$total_ms" 'BEGIN { print ms / 1000 }')" "$threads" "$limit" "$worst" "${worst_at:+ ($worst_at)}"
