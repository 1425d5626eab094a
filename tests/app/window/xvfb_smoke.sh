#!/usr/bin/env bash
# Starts the window program under a virtual X server on the sample collection
# and waits until it has painted the board once; the picture is kept as an
# artefact. Skipped (exit 77) when xvfb-run is not installed.
set -euo pipefail
program=$(realpath "$1") collection=$(realpath "$2") artefacts=$(realpath -m "$3")
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "SKIPPED: xvfb-run is not installed (scripts/setup.sh installs xvfb)"
  exit 77
fi
mkdir -p "$artefacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$collection" "$work/"
# The test talks to no outside server: no online tablebase lookups.
printf '[chess]\nLichessLevels=-1\n' >"$work/options.ini"
cd "$work"
unset QT_QPA_PLATFORM
# Qt's own libraries keep some memory until exit; that is not ours to report.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
# Trees run these tests at once: each looks for a free display from a
# number of its own (xvfb-run -a starts at :99 and moves on only after a
# server failed), so two runs seldom race for one display.
timeout 90 xvfb-run -n $((100 + (RANDOM + $$) % 900)) -a -s "-screen 0 1024x768x24" \
  "$program" --smoke-png "$artefacts/smoke.png" "$(basename "$collection")"
test -s "$artefacts/smoke.png"
echo "painted: $artefacts/smoke.png"
