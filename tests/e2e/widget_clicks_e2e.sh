#!/usr/bin/env bash
# Clicks on the view-mode widget in normal mode, with real X button events: a click on "2" or "1"
# switches the view however short it is (the button released at once, or xdotool's own click),
# the press picks the view wherever the button is released, a press off the widget picks nothing,
# and a button held on "1" switches it while held, as the view follows a held button.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/combat_lib.sh"
e2e_init "$@"

# view_after WHAT VIEW: once a frame has read the mouse, the widget shows VIEW highlighted.
view_after() {
  local shown
  wait_mouse_looked
  shown="$(view_shown)"
  [ "$shown" = "$2" ] || fail "$1: the widget shows the $shown view, expected $2"
}

# ascii_shown: the widget shows the ASCII view highlighted now.
ascii_shown() { [ "$(view_shown)" = ascii ]; }

# The first level of this seed starts in normal mode, no monster in view.
E2E_SEED=6
export E2E_KEY_PAUSE=0
start_play
normal_mode_shown || fail "the first level of seed $E2E_SEED starts in a combat turn"
[ "$(view_shown)" = ascii ] || fail "play starts in the $(view_shown) view"

for hold in 0 click; do
  for round in 1 2 3; do
    widget_click 1 "$hold"
    view_after "click $round on \"2\" (hold $hold)" tiles
    widget_click 0 "$hold"
    view_after "click $round on \"1\" (hold $hold)" ascii
  done
done

# Pressed on the map and released on "2" at once: nothing picked.
xdotool mousemove --window "$E2E_WINDOW" 400 300 mousedown 1 mousemove --window "$E2E_WINDOW" 12 4 mouseup 1 ||
  fail "xdotool could not drag the pointer"
view_after "a press on the map released on \"2\"" ascii
# Pressed on "2" and released on "1" at once: the press picks.
xdotool mousemove --window "$E2E_WINDOW" 12 4 mousedown 1 mousemove --window "$E2E_WINDOW" 4 4 mouseup 1 ||
  fail "xdotool could not drag the pointer"
view_after "a press on \"2\" released on \"1\"" tiles

# Held on "1": the view switches while the button is down, and stays after the release.
xdotool mousemove --window "$E2E_WINDOW" 4 4 mousedown 1 || fail "xdotool could not press the button"
wait_until "the ASCII view with the button held on \"1\"" ascii_shown
xdotool mouseup 1 || fail "xdotool could not release the button"
view_after "the release of the button held on \"1\"" ascii

close_window
wait_exit 0
pass
