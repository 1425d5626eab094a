#!/usr/bin/env bash
# The window program's command line: --help (or -h) prints the usage and
# ends without a display; an unknown option is an error with exit status 2.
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

rm -f out.txt err.txt
left=$(ls -A)
[ -z "$left" ] || fail "files were written: $left"
echo "command line passed"
