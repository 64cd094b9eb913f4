#!/usr/bin/env bash
# Measures, on the real game under Xvfb, how many clicks on the view-mode widget switch the view:
# in normal mode each try clicks the entry of the view not shown ("2" in the ASCII view, "1" in the
# tile view), holding the button for the given time (xdotool mousedown, sleep, mouseup in one
# command) or with `xdotool click`; then the pointer hovers over "3" until the minimap shows, so that
# a frame has read the click, and the widget tells whether the view switched. One line per hold.
# Usage (from the build folder): bash ../bench/widget_clicks.sh ./kyr ./tests/e2e_close_window
# CLICK_HOLDS (default "0 10 25 60 100 click") and CLICK_TRIES (default 10) set the hold times in
# milliseconds and the tries of each.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/../tests/e2e/lib.sh"
source "$(dirname "$0")/../tests/e2e/combat_lib.sh"
e2e_init "$@"
export E2E_KEY_PAUSE=0

# A random level that starts in normal mode: the game is started again until one does.
for _ in $(seq 20); do
  start_play
  normal_mode_shown && break
  close_window
  wait_exit 0
done
normal_mode_shown || fail "20 random levels in a row started in a combat turn"

for hold in ${CLICK_HOLDS:-0 10 25 60 100 click}; do
  switched=0
  tries="${CLICK_TRIES:-10}"
  for _ in $(seq "$tries"); do
    before="$(view_shown)"
    case "$before" in
      ascii) cell=1 ;;
      tiles) cell=0 ;;
      *) fail "the widget shows neither view highlighted" ;;
    esac
    widget_click "$cell" "$hold"
    wait_mouse_looked
    [ "$(view_shown)" != "$before" ] && switched=$((switched + 1))
  done
  label="$hold ms"
  [ "$hold" = click ] && label="xdotool click"
  printf '%-14s %2d of %d switched\n' "$label" "$switched" "$tries"
done
close_window
wait_exit 0
pass
