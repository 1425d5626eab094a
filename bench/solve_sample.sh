#!/usr/bin/env bash
# Solves the sample collection in regression mode (all key moves, a time
# limit per problem) and prints, per stipulation, how many problems were
# solved with the right keys and the median solving time. With two or more
# threads the problems are solved by the root-move workers.
# Usage: bench/solve_sample.sh [time limit in seconds, default 60] [max moves, default 5] [threads, default 1]
set -euo pipefail
cd "$(dirname "$0")/.."
limit="${1:-60}"
maxmoves="${2:-5}"
threads="${3:-1}"
./scripts/release_tree.sh build/release 3
cmake --build build/release -j3 --target brenvolt >/dev/null
work="$(mktemp -d)"
# Benchmarks run offline: no online tablebase lookups, whatever the defaults.
printf '[chess]\nLichessLevels=-1\n' >"$work/options.ini"
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$OLDPWD/build/release/brenvolt" --regression --all --threads "$threads" --time-limit "$limit" \
    --max-moves "$maxmoves" "$OLDPWD/sample_problems.cp" >/dev/null 2>&1) || true
# The stipulation of each problem id, then the verdict and time of each line.
awk '
  FNR == NR { if ($2 ~ /^#[0-9]+$/) stip[$1] = substr($2, 2); next }
  /\] Test #[0-9]+ M0 / {
    id = $0; sub(/.*Test #/, "", id); sub(/ .*/, "", id)
    n = stip[id]; total[n]++
    ms = $0; sub(/.*\(/, "", ms); sub(/ msec.*/, "", ms)
    if ($0 ~ / ok \(/) { ok[n]++; times[n, ok[n]] = ms + 0; sum[n] += ms }
  }
  /Solving time limit hit/ { timedout++ }
  END {
    printf "%-6s %8s %8s %12s %10s\n", "moves", "solved", "of", "median ms", "total ms"
    for (n = 1; n <= 20; n++) {
      if (!(n in total)) continue
      k = ok[n] + 0
      for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++)
        if (times[n, j] < times[n, i]) { t = times[n, i]; times[n, i] = times[n, j]; times[n, j] = t }
      median = k ? (k % 2 ? times[n, (k + 1) / 2] : (times[n, k / 2] + times[n, k / 2 + 1]) / 2) : 0
      printf "#%-5d %8d %8d %12.1f %10d\n", n, k, total[n], median, sum[n]
    }
    printf "time limit hit: %d\n", timedout + 0
  }' sample_problems.cp "$work/RegressionTest.log"
