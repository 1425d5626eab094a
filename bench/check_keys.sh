#!/usr/bin/env bash
# Solves both published directmate tables (#1-#5 and #6-#11) with all key
# moves and prints one line per problem: its id and verdict (ok, FAILED or cut
# short) with the keys the result line names, times left out, so the output of
# two builds can be compared with diff. A change to the search must leave every
# ok line as it was; a cut-short line may flip with the machine's load and is
# worth a rerun one at a time before it is counted.
# Usage: bench/check_keys.sh [short seconds, default 20] [long seconds, default 30] [threads, default 1]
# The console runner is taken from $BRENVOLT_BUILD (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
short="${1:-20}"
long="${2:-30}"
threads="${3:-1}"
build="${BRENVOLT_BUILD:-build/release}"
if [ ! -x "$build/brenvolt" ]; then
  ./scripts/release_tree.sh "$build" 3
  cmake --build "$build" -j3 --target brenvolt >/dev/null
fi
# An absolute folder works as well as one below the tree.
program="$(cd "$build" && pwd)/brenvolt"
# A missing runner must not pass for a run with no lines to compare.
[ -x "$program" ] || { echo "check_keys: no console runner at $program" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Offline: no online tablebase lookups, whatever the defaults.
printf '[chess]\nLichessLevels=-1\n' >"$work/options.ini"
run() { # table seconds label
  python3 scripts/make_sample_problems.py "$1" "$work/$3.cp" >/dev/null
  (cd "$work" && "$program" --options "$work/options.ini" --all --threads "$threads" \
     --time-limit "$2" "$work/$3.cp" 2>/dev/null || true) |
    grep '^\[' |
    sed -E 's/ ?\([0-9]+ m?sec\)//g; s/ [0-9]+ m?sec//g' |
    sed "s/^/$3 /"
}
run tests/data/directmates.tsv "$short" short
run tests/data/long-directmates.tsv "$long" long
