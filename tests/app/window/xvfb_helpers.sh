# Helpers of the window sessions under a virtual X server (sourced by the
# session scripts): polling, focus, the clipboard, pictures and the shown FEN.
# They use the sourcing script's own fail, $window, $artefacts and $here.

# Polls a command until it succeeds, at most the given seconds.
wait_until() {
  local seconds=$1; shift
  for _ in $(seq $((seconds * 10))); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}
log_has() { grep -q -- "$1" ./*.log 2>/dev/null; }
# Gives a window the focus. A window that is not yet viewable refuses it (an X
# error), so the focus is asked again until it is taken.
focus_window() {
  for _ in $(seq 50); do
    if xdotool windowfocus --sync "$1" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  fail "window $1 never took the focus"
}
focus_main() { focus_window "$window"; }
paste() {
  printf '%s' "$1" | xclip -selection clipboard -loops 1 &
  sleep 0.5
  focus_main
  xdotool key ctrl+v
  sleep 0.5
}
# The whole screen, or the window given (the root picture leaves a message box black).
screenshot() {
  local target=(-root)
  if [ -n "${2:-}" ]; then target=(-id "$2"); fi
  xwd "${target[@]}" -silent >"$artefacts/$1.xwd"
  if command -v python3 >/dev/null 2>&1; then python3 "$here/xwd_to_png.py" "$artefacts/$1.xwd" "$artefacts/$1.png"; fi
}
shown_fen() {
  printf '' | xclip -selection clipboard
  focus_main
  xdotool key ctrl+shift+c
  sleep 0.5
  xclip -o -selection clipboard 2>/dev/null || true
}
