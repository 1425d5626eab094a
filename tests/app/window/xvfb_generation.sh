#!/usr/bin/env bash
# The program's own endgame data made from the window as a user makes them,
# under a virtual X server, driven by keys (xdotool) and the clipboard
# (xclip), with the settings as they ship: a new problem, king and queen
# against king (k7/8/1K6/8/8/8/8/2Q5), Advanced > Precalculate data for this
# position type, both questions about the slow settings answered Yes.
# First a file stands where the data folder should be: the run must end in
# an error box (and no data file); then, the file gone, the run must make the
# folder, go to the end (the level number of the final pass, 255) and close
# with its success box. Advanced > Verify files of precalculated data on disk
# must find the queen's table correct (the program log says so); Ctrl+M must
# show a position of the longest mate, the tablebase's mate in ten
# 8/8/8/5k2/8/8/1Q6/K7; that position solved as a mate in ten for all keys
# must give the tablebase's 22 keys. A second run must say the data are
# complete and leave the table as it is. Pictures of the boxes and of the
# window go to the artefacts folder.
# Skipped (exit 77) when xvfb-run, xdotool, xclip or xwd is missing.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  program=$(realpath "$1") artefacts=$(realpath -m "$2") script=$(realpath "$0")
  for tool in xvfb-run xdotool xclip xwd; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed (scripts/setup.sh installs it)"
      exit 77
    fi
  done
  mkdir -p "$artefacts"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  printf 'UTF-8\n\n1 #2\n{\n\tDescription: a rook\n\tFEN: 4k3/8/8/8/8/8/8/4K2R\n}\n' >"$work/generation.cp"
  unset QT_QPA_PLATFORM
  # Qt's own libraries keep some memory until exit; that is not ours to report.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
  # A lock of its own: another running window makes this one a second instance.
  export XDG_RUNTIME_DIR="$work"
  # The test talks to no outside server: no online tablebase lookups.
  printf '[chess]\nLichessLevels=-1\n' >"$work/options.ini"
  cd "$work"
  timeout 300 xvfb-run -n $((100 + (RANDOM + $$) % 900)) -a -s "-screen 0 1024x768x24" "$script" --inside "$program" "$artefacts"
  exit $?
fi

program=$2 artefacts=$3
here=$(dirname "$(realpath "$0")")
# shellcheck source=xvfb_helpers.sh
source "$here/xvfb_helpers.sh"
fail() {
  echo "FAILED: $*"
  screenshot failure 2>/dev/null || true
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do echo "open: $(xdotool getwindowname "$w")"; done
  tail -n 20 program.out 2>/dev/null || true
  exit 1
}
box_named() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }
# Waits for a box of the caption, keeps its picture and answers it with the key.
answer_box() {
  local caption=$1 key=$2 picture=${3:-} box
  wait_until "${4:-20}" box_named "$caption" || fail "no \"$caption\" box (${picture:-$key})"
  box=$(box_named "$caption")
  if [ -n "$picture" ]; then sleep 0.5; screenshot "$picture" "$box"; fi
  focus_window "$box"
  xdotool key "$key"
  wait_until 10 bash -c "! xdotool search --onlyvisible --name '^$caption\$' >/dev/null" || true
}
# Advanced > Precalculate data for this position type (its key letter P),
# both questions about the slow settings answered Yes (Return).
precalculate() {
  focus_main
  xdotool key alt+a
  sleep 0.5
  xdotool key p
  answer_box Question Return "${1:-}"
  answer_box Question Return
}

"$program" generation.cp >program.out 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
wait_until 60 xdotool search --name '^Brenvolt - ' || fail "no window"
window=$(xdotool search --name '^Brenvolt - ' | head -n 1)
wait_until 60 grep -q "Problem 1 read from file" program.out || fail "the collection was not read"
sleep 1

# A new problem with the smallest type of all: king and queen against king.
focus_main
xdotool key ctrl+n
sleep 0.5
paste "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1"
shown=$(shown_fen)
[ "${shown%% *}" = "k7/8/1K6/8/8/8/8/2Q5" ] || fail "the position was not set up: $shown"

# A file where the data folder goes: the run ends in an error box, no data.
printf 'not a folder' >Precalc
precalculate packed_data_question
answer_box Error Return folder_refused
[ "$(cat Precalc)" = "not a folder" ] || fail "the file in the folder's place was changed"
screenshot generation_failed
rm Precalc

# The run from a fresh start: the folder made, every level to the end.
precalculate
answer_box Information Return generation_success 240
[ -d Precalc ] || fail "no data folder was made"
[ -s Precalc/Q.precalc ] || fail "no data file"
[ "$(od -An -tx1 Precalc/Q.precalc.iter | tr -d ' \n')" = "ff000000" ] || fail "the run did not reach its final pass"
[ ! -e Precalc/Q.precalc.SAVE_PENDING ] || fail "a save marker was left"
cp Precalc/Q.precalc table.copy

# The data on disk verified: Yes to verifying, then No to looking further
# once the missing types of three men are listed.
focus_main
xdotool key alt+a
sleep 0.5
# From the first item, Up goes round to the last: the twelfth from the end.
for _ in $(seq 12); do xdotool key Up; done
xdotool key Return
answer_box Question Return verify_question
answer_box Information alt+n missing_types 120
wait_until 20 log_has "Verification of precalculated data for position type Q complete - all OK" ||
  fail "the queen's table was not found correct: $(grep -h 'position type Q' ./*.log)"

# Position information of the start position (Ctrl+I) and the longest mate
# of the type (Ctrl+M): the tablebase's mate in ten.
focus_main
xdotool key ctrl+i
sleep 0.5
screenshot position_information
xdotool key ctrl+m
sleep 1
screenshot longest_mate
longest=$(shown_fen)
[ "${longest%% *}" = "8/8/8/5k2/8/8/1Q6/K7" ] || fail "Ctrl+M shows $longest, not the mate in ten"

# That position as a mate in ten, solved for all keys from the table.
paste $'#10\n{\n  Description: the longest mate of the queen\n  FEN: 8/8/8/5k2/8/8/1Q6/K7\n}'
focus_main
xdotool key shift+F5
if wait_until 5 box_named Question; then answer_box Question Return; fi
wait_until 60 log_has "#10 (AllSolutions) : Engine has completed" || fail "the mate in ten was not solved"
answer_box "Mate search result" Return solved_from_table
line=$(grep -h "#10 (AllSolutions) : Engine has completed" ./*.log | tail -n 1)
keys=${line#*Engine has completed: }
keys=$(printf '%s' "${keys% (*}" | tr ',' '\n' | tr -d ' +' | sort | tr '\n' ' ')
# The tablebase's keys: every White move that leaves a mate in nine.
expected="Ka1-a2 Ka1-b1 Qb2-a2 Qb2-a3 Qb2-b1 Qb2-b3 Qb2-b4 Qb2-b5 Qb2-b6 Qb2-b7 Qb2-b8 Qb2-c1 Qb2-c2 Qb2-c3 Qb2-d2 Qb2-d4 Qb2-e2 Qb2-f2 Qb2-g2 Qb2-g7 Qb2-h2 Qb2-h8 "
[ "$keys" = "$expected" ] || fail "the keys of the mate in ten: $keys"

# A second run over the finished table: said to be complete, nothing changed.
precalculate
answer_box Information Return data_complete
cmp -s Precalc/Q.precalc table.copy || fail "a second run changed the finished table"

focus_main
xdotool key alt+f
sleep 0.5
xdotool key x
answer_box Question alt+n
wait_until 60 bash -c "! kill -0 $pid" || fail "the program did not end"
echo "generation session passed; pictures: $artefacts/folder_refused.png, $artefacts/generation_success.png," \
  "$artefacts/longest_mate.png, $artefacts/solved_from_table.png, $artefacts/data_complete.png"
