#!/usr/bin/env bash
# Builds the console runner with ThreadSanitizer and solves a few #5 problems
# of the sample collection on 8 threads; prints every race report and exits 1
# when there is one. Slow (a full build, solves under the sanitizer): not run
# in CI. All keys are sought with a 60 s limit per problem (a time-limit line
# is fine: the races are what counts). Usage: scripts/tsan.sh [problem ids...]
# (default 115 120 125)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
ids=("$@")
[ ${#ids[@]} -gt 0 ] || ids=(115 120 125)
jobs="${JOBS:-4}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-/work}" CCACHE_NOHASHDIR=1
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVOLT_TSAN=ON \
    -DBRENVOLT_TESTS=none >/dev/null
cmake --build build/tsan -j "$jobs" --target brenvolt >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The runs ask no online tablebase.
printf '[chess]\nLichessLevels=-1\n' >"$work/options.ini"
log="$root/build/tsan/tsan.log"
: >"$log"
for id in "${ids[@]}"; do
    echo "problem $id" >>"$log"
    (cd "$work" && TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" \
        "$root/build/tsan/brenvolt" --id "$id" --all --threads 8 --time-limit 60 "$root/sample_problems.cp" \
        >>"$log" 2>&1) || true
done
reports=$(grep -c '^WARNING: ThreadSanitizer' "$log" || true)
grep '^\[' "$log" || true
echo "ThreadSanitizer reports: $reports (full log: $log)"
[ "$reports" -eq 0 ]
