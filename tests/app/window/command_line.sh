#!/usr/bin/env bash
# The window program's command line: --help (or -h) prints the usage and
# ends without a display; an unknown option or a second file name is an error
# with exit status 2; a file name without a display ends with status 1 and
# says why.
# Neither opens a window or a file, nor writes anything in the folder.
set -u
program=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Qt's own libraries keep some memory until exit; that is not ours to report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
export XDG_RUNTIME_DIR="$work"
fail() { echo "FAILED: $*"; cat out.txt err.txt 2>/dev/null; exit 1; }

for help in --help -h; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$help" >out.txt 2>err.txt
  code=$?
  [ "$code" -eq 0 ] || fail "$help ended with $code"
  grep -q '^Usage: brenvolt-window \[options\] \[collection.cp\]$' out.txt || fail "$help printed no usage"
done

# An unknown option needs no display either: it is told before Qt starts,
# with Qt's own options left to Qt.
for args in "--bogus" "-style fusion --bogus"; do
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" $args >out.txt 2>err.txt
  code=$?
  [ "$code" -eq 2 ] || fail "$args without a display ended with $code"
  grep -q '^brenvolt-window: Unknown option --bogus\.$' err.txt || fail "no error for $args without a display"
done
# An unknown option is told once Qt has taken its own: no display is needed for that either.
QT_QPA_PLATFORM=offscreen timeout 20 "$program" --no-such-option >out.txt 2>err.txt
code=$?
[ "$code" -eq 2 ] || fail "an unknown option ended with $code"
grep -q '^brenvolt-window: Unknown option --no-such-option\.$' err.txt || fail "no error for the unknown option"
QT_QPA_PLATFORM=offscreen timeout 20 "$program" --smoke-png >out.txt 2>err.txt
code=$?
[ "$code" -eq 2 ] || fail "an option without its value ended with $code"
grep -q '^brenvolt-window: The option --smoke-png needs a file name\.$' err.txt || fail "no error for the missing value"

# Two file names are a usage error, not one name glued from both.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" a.cp b.cp >out.txt 2>err.txt
code=$?
[ "$code" -eq 2 ] || fail "two file names ended with $code"
grep -q '^brenvolt-window: Only one collection file can be given, not "a.cp" and "b.cp"' err.txt ||
  fail "no usage error for two file names"
# A file name without a display: told so, not ended by Qt's abort.
printf 'UTF-8\n1 #2\n{\n\tFEN: 4k3/8/8/8/8/8/8/4K2R\n}\n' >one.cp
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" one.cp >out.txt 2>err.txt
code=$?
[ "$code" -eq 1 ] || fail "a file name without a display ended with $code"
grep -q '^brenvolt-window: there is no display to open the window on' err.txt || fail "no word about the display"
# A display named but not there: our words after Qt's, not its abort.
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:9876 timeout 20 "$program" one.cp >out.txt 2>err.txt
code=$?
[ "$code" -eq 1 ] || fail "an unreachable display ended with $code"
grep -q '^brenvolt-window: the window cannot be opened on the display' err.txt || fail "no word about the display :9876"
rm -f one.cp

rm -f out.txt err.txt
left=$(ls -A)
[ -z "$left" ] || fail "files were written: $left"
echo "command line passed"
