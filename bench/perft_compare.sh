#!/usr/bin/env bash
# Times perft of one position with our move generators and with the bitboard
# game engine from Debian's packages (stockfish), both on one core in one run,
# three times each, and prints the medians and their ratios. Ours is timed
# twice: every move made by the move-makers ("made"), and the last ply counted
# from the generator's list after the legality filter without making those
# moves ("filtered"), the way the engine counts its last ply.
# Usage: [BRENVOLT_BUILD=tree] bench/perft_compare.sh [depth, default 5] ["FEN", default the usual move-generator test position]
set -euo pipefail
cd "$(dirname "$0")/.."
depth="${1:-5}"
fen="${2:-r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1}"
engine=/usr/games/stockfish
if [ ! -x "$engine" ]; then
  SUDO=""; if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get install -y -qq stockfish >/dev/null
fi
# Our tool comes from $BRENVOLT_BUILD (default build/release), brought up to date.
build="${BRENVOLT_BUILD:-build/release}"
if [ ! -f "$build/build.ninja" ]; then
  ./scripts/release_tree.sh "$build" 3
fi
cmake --build "$build" -j3 --target perft >/dev/null
ours="$(cd "$build" && pwd)/bench/perft"

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); echo "$end - $start" | bc -l; }
median3() { printf '%s\n' "$@" | sort -g | sed -n 2p; }
engine_perft() { printf 'position fen %s\ngo perft %s\n' "$fen" "$depth" | taskset -c 0 "$engine" | grep -q 'Nodes searched'; }
ours_perft() { taskset -c 0 "$ours" "$fen" "$depth"; }
ours_filtered() { taskset -c 0 "$ours" --filtered-last-ply "$fen" "$depth"; }

expected=$(printf 'position fen %s\ngo perft %s\n' "$fen" "$depth" | "$engine" | awk '/Nodes searched/ {print $3}')
counted=$("$ours" "$fen" "$depth" | tail -1)
filtered=$("$ours" --filtered-last-ply "$fen" "$depth" | tail -1)
[ "$expected" = "$counted" ] || { echo "perft counts differ: ours $counted, engine $expected" >&2; exit 1; }
[ "$expected" = "$filtered" ] || { echo "perft counts differ: ours filtered $filtered, engine $expected" >&2; exit 1; }
a=(); f=(); b=()
for _ in 1 2 3; do
  a+=("$(seconds ours_perft)"); f+=("$(seconds ours_filtered)"); b+=("$(seconds engine_perft)")
done
ma=$(median3 "${a[@]}"); mf=$(median3 "${f[@]}"); mb=$(median3 "${b[@]}")
printf 'perft(%s) = %s\nours made     %.3f s  ratio %.2f\nours filtered %.3f s  ratio %.2f\nengine        %.3f s\n' \
  "$depth" "$counted" "$ma" "$(echo "$ma / $mb" | bc -l)" "$mf" "$(echo "$mf / $mb" | bc -l)" "$mb"
