#!/usr/bin/env bash
# A user's session with the window program under a virtual X server, driven
# by keys, clicks and the clipboard (xdotool, xclip) on a copy of the sample
# collection: paste a FEN with a letter of no man (refused with a message)
# and save, which must write the sample byte for byte; Save As onto another
# file answered No (which must leave that file byte for byte); shift problem
# 116 left with its white king on a2 (refused with a message) and save, which
# must keep the king in its entry; paste a legal FEN over
# problem 2 and leave it without saving; paste a FEN over problem 9 and solve
# it (a mate in two), leave it (saving); make a new problem and find the
# mates in two, dropping the new problem (No to saving), then F3 must show
# the second match; another program appends a problem to the file, the
# reload is declined, and Ctrl+S answered No must leave that problem there;
# paste a long problem over problem 133 and stop its solve of all keys,
# Ctrl+S (No again), start it again and quit during it without saving. The
# collection on disk must then hold the pasted position of problem 9 without
# its old answer, problem 2 with its own, the other program's problem, and
# nothing else changed; the program must end by itself.
# Skipped (exit 77) when xvfb-run, xdotool, xclip or xwd is missing.
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  program=$(realpath "$1") collection=$(realpath "$2") artefacts=$(realpath -m "$3")
  for tool in xvfb-run xdotool xclip xwd; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed (scripts/setup.sh installs it)"
      exit 77
    fi
  done
  mkdir -p "$artefacts"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp "$collection" "$work/session.cp"
  cp "$collection" "$work/original.cp"
  unset QT_QPA_PLATFORM
  # Qt's own libraries keep some memory until exit; that is not ours to report.
  export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
  # A lock of its own: another running window makes this one a second instance.
  export XDG_RUNTIME_DIR="$work"
  # The test talks to no outside server: no online tablebase lookups.
  printf '[chess]\nLichessLevels=-1\n' >"$work/options.ini"
  cd "$work"
  # Trees run these tests at once: each looks for a free display from a
  # number of its own (xvfb-run -a starts at :99 and moves on only after a
  # server failed), so two runs seldom race for one display.
  timeout 300 xvfb-run -n $((100 + (RANDOM + $$) % 900)) -a -s "-screen 0 1024x768x24" "$(realpath "$0")" --inside "$program" "$artefacts"
  exit $?
fi

program=$2 artefacts=$3
here=$(dirname "$(realpath "$0")")
# shellcheck source=xvfb_helpers.sh
source "$here/xvfb_helpers.sh"
fail() { echo "FAILED: $*"; tail -n 20 program.out 2>/dev/null || true; exit 1; }
question() { xdotool search --name '^Question$' | head -n 1; }
information() { xdotool search --name '^Information$' | head -n 1; }
# Answers the open question box with the given key (Return takes its default).
answer() {
  local box
  wait_until 20 question || fail "no question box for: $2"
  box=$(question)
  focus_window "$box"
  xdotool key "$1"
  wait_until 10 bash -c "! xdotool search --name '^Question\$' >/dev/null" || true
}
# The engine may ask whether to take another thread count: Yes, now or
# whenever it asks before the next step.
accept_thread_question() {
  if wait_until 5 question; then answer Return "thread count"; fi
  focus_main
}
clear_questions() {
  while question >/dev/null 2>&1 && [ -n "$(question)" ]; do answer Return "thread count"; done
  focus_main
}

"$program" session.cp >program.out 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
wait_until 60 xdotool search --name '^Brenvolt - ' || fail "no window"
window=$(xdotool search --name '^Brenvolt - ' | head -n 1)
wait_until 60 grep -q "Problem 133 read from file" program.out || fail "the collection was not read"
sleep 1

# A FEN with a letter of no man: a message says why, and the save that
# follows writes the sample as it was.
focus_main
paste "4k3/8/8/8/8/8/8/4K2X w - - 0 1"
wait_until 20 information || fail "no message for a FEN with a letter of no man"
box=$(information)
sleep 0.5 # its first paint
screenshot unreadable_fen "$box"
focus_window "$box"
xdotool key Return
wait_until 10 bash -c "! xdotool search --name '^Information\$' >/dev/null" ||
  fail "the message did not close"
focus_main
xdotool key ctrl+s
wait_until 10 test -e session.cp.BAK || fail "Ctrl+S wrote nothing"
cmp session.cp original.cp || fail "a refused FEN changed the file"

# Save As onto a file that is there asks first; No leaves it byte for byte.
printf 'UTF-8\n\n1 #2\n{\n\tDescription: another file\n\tFEN: 4k3/8/8/8/8/8/8/4K2R\n}\n' >other.cp
cp other.cp other.orig
focus_main
xdotool key alt+f
sleep 0.5
# "Save as" shares its key letter with "Append problems": the letter picks it, Return runs it.
xdotool key a Return
wait_until 20 xdotool search --name '^Save As$' || fail "no save dialog"
dialog=$(xdotool search --name '^Save As$' | head -n 1)
focus_window "$dialog"
xdotool type other.cp
xdotool key Return
wait_until 20 question || fail "Save As onto other.cp asked nothing"
sleep 0.5 # its first paint
screenshot replace_question "$(question)"
answer alt+n "do not replace other.cp"
cmp other.cp other.orig || fail "Save As answered No changed other.cp"
cmp session.cp original.cp || fail "Save As answered No changed the collection"
xdotool search --name '^Brenvolt - .*/session\.cp$' >/dev/null || fail "the collection left its own file"

# Problem 116, its white king on a2, shifted left (Ctrl+L): refused with a
# message (OK), and the save keeps the king in its entry.
focus_main
xdotool key ctrl+g
sleep 0.5
xdotool type 116
xdotool key Return
sleep 0.5
xdotool key ctrl+l
wait_until 20 information || fail "no message for a shift that takes the king off the board"
box=$(information)
sleep 0.5
screenshot king_shift_refused "$box"
focus_window "$box"
xdotool key Return
wait_until 10 bash -c "! xdotool search --name '^Information\$' >/dev/null" || fail "the message did not close"
focus_main
written=$(stat -c %i session.cp)
xdotool key ctrl+s
wait_until 10 bash -c "[ \$(stat -c %i session.cp) != $written ]" || fail "Ctrl+S wrote nothing after the shift"
grep -q $'^\tFEN: 2b2r2/1pBk1pp1/3P2p1/7r/p2N2Pb/2p2Nnq/K4Qp1/4RBn1$' session.cp ||
  fail "problem 116 lost its white king"
cmp session.cp original.cp || fail "the refused shift changed the file"

# Problem 2: a legal FEN pasted, then left with No to saving.
focus_main
xdotool key ctrl+g
sleep 0.5
xdotool type 2
xdotool key Return
sleep 0.5
paste "8/8/8/4k3/8/8/8/4K2R w K - 0 1"
focus_main
xdotool key ctrl+shift+Right
answer alt+n "do not save problem 2"

# Problem 9 (a mate in two): its mirror image pasted as a FEN, then solved.
focus_main
xdotool key ctrl+g
sleep 0.5
xdotool type 9
xdotool key Return
sleep 0.5
paste "bQ3K2/r2P4/2kN4/8/8/1BN5/8/8 w - - 0 1"
xdotool key F5
wait_until 60 log_has "Engine has completed: Nd6-c4" || fail "the pasted mate in two was not solved"

# The last problem: leaving problem 9 asks, Yes saves it.
xdotool key ctrl+End
answer Return "save the pasted position"
wait_until 10 grep -q "FEN: bQ3K2/r2P4/2kN4/8/8/1BN5/8/8" session.cp || fail "problem 9 was not saved"
grep -q $'^\tAnswer:  Qf7-f3$' session.cp || fail "problem 2 lost its answer"

# A new problem, then a find of the mates in two: No to saving the new one
# drops it, and the find still shows its first match; F3 shows the second
# (neither the problem dropped nor an empty board).
focus_main
xdotool key ctrl+n
sleep 0.5
xdotool key ctrl+f
wait_until 20 xdotool search --name '^Find$' || fail "no find dialog"
dialog=$(xdotool search --name '^Find$' | head -n 1)
focus_window "$dialog"
# The text, its two check boxes, then "Mate in" from and to.
xdotool key Tab Tab Tab
xdotool type 2
xdotool key Tab
xdotool type 2
sleep 0.3
screenshot find_dialog "$dialog"
xdotool key Return
answer alt+n "do not save the new problem"
focus_main
first=$(shown_fen)
[ -n "$first" ] || fail "no problem shown after the find"
xdotool key F3
sleep 0.5
information >/dev/null 2>&1 && [ -n "$(information)" ] && fail "F3 found no second match"
second=$(shown_fen)
[ -n "$second" ] || fail "F3 left the window with no problem shown"
[ "$second" != "$first" ] || fail "F3 stayed on the first match"
placement=${second%% *}
grep -q "FEN: $placement\$" session.cp || fail "F3 shows a problem that is not in the file: $second"
screenshot find_next

# Another program appends a problem to the file; the reload is declined. The
# save that follows asks whether to replace that file: No writes nothing,
# and the other program's problem stays in the file.
outside=$'\n134 #2\n{\n\tDescription: added by another program\n\tFEN: 4k3/8/8/8/8/8/8/R3K2R\n}\n'
printf '%s' "$outside" >>session.cp
answer alt+n "do not reload the file another program changed"
focus_main
xdotool key ctrl+s
wait_until 20 question || fail "Ctrl+S over the outside change asked nothing"
sleep 0.5
screenshot outside_change_question "$(question)"
answer alt+n "do not replace the other program's file"
sleep 0.5
grep -q "added by another program" session.cp || fail "Ctrl+S removed the other program's problem"
focus_main
xdotool key ctrl+End
sleep 0.5

# Sample 133 without its f3 pawn as a mate in eight: all keys asked, stopped after ten seconds.
paste $'#8\n{\n  Description: cheron:47 without f3\n  FEN: 3N4/r7/p7/k1r5/1R6/2P1N3/1K5B/8\n}'
xdotool key shift+F5
accept_thread_question
sleep 10
clear_questions
geometry=$(xdotool getwindowgeometry "$window" | awk '/Position/ {print $2}')
x0=${geometry%,*} y0=${geometry#*,}
# The START/STOP button: client (0,463)-(50,493) below the menu bar.
xdotool mousemove $((x0 + 25)) $((y0 + 490)) click 1
sleep 3
screenshot stopped_solve
if log_has "Engine stopped: "; then
  log_has "Engine stopped: Solutions found so far: " || fail "a stopped solve reads as an answer"
fi
if log_has "#8 (AllSolutions) : Engine has completed"; then fail "the long solve was not stopped"; fi
xdotool search --name 'Mate search result' >/dev/null 2>&1 && fail "a stopped solve showed a result box"

# With the pasted problem unsaved, Ctrl+S asks again; No keeps the other program's problem.
focus_main
xdotool key ctrl+s
answer alt+n "do not replace the other program's file, with edits"
sleep 0.5
grep -q "added by another program" session.cp || fail "Ctrl+S with edits removed the other program's problem"

# Solved again and the program closed meanwhile: No to saving, Yes to stopping.
focus_main
xdotool key shift+F5
accept_thread_question
sleep 2
clear_questions
xdotool key alt+f
sleep 0.5
xdotool key x
answer alt+n "do not save problem 133"
answer alt+y "stop the solve and close"
wait_until 60 bash -c "! kill -0 $pid" || fail "the program did not end (a result box keeps it?)"

# On disk: problem 9's pasted position without its old answer, nothing else
# (problem 2 as it was).
cmp -s session.cp.BAK original.cp || fail "the backup is not the original file"
expected=$(mktemp)
sed -e 's|^\tFEN: 2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8$|\tFEN: bQ3K2/r2P4/2kN4/8/8/1BN5/8/8|' \
    -e '/^\tAnswer:  Ne6-f4$/d' original.cp >"$expected"
printf '%s' "$outside" >>"$expected"
diff "$expected" session.cp || fail "the collection holds other changes"
echo "session passed; pictures: $artefacts/unreadable_fen.png, $artefacts/replace_question.png," \
  "$artefacts/king_shift_refused.png, $artefacts/find_next.png, $artefacts/outside_change_question.png," \
  "$artefacts/stopped_solve.png"
