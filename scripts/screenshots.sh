#!/usr/bin/env bash
# Takes the README's screenshots from the real game under Xvfb, all in one combat turn: the ASCII
# view with the combat panel (docs/ascii_combat.png), the tile view (docs/tiles_combat.png) and the
# tile view under the tiny-map overlay (docs/tiles_tiny_map.png). Builds the game first and needs
# what scripts/setup.sh installs. Every run plays a new random level, so the pictures differ from
# run to run but always show the game as it is.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake -S "$root" -B "$root/build" -DKYR_TESTS=ON >/dev/null || exit 1
cmake --build "$root/build" -j4 --target kyr e2e_close_window e2e_window_pixels >/dev/null || exit 1
mkdir -p "$root/docs" || exit 1

# shellcheck source-path=SCRIPTDIR/.. source=tests/e2e/lib.sh
source "$root/tests/e2e/lib.sh"
# shellcheck source=tests/e2e/combat_lib.sh
source "$root/tests/e2e/combat_lib.sh"
e2e_init "$root/build/kyr" "$root/build/tests/e2e_close_window"
export E2E_KEY_PAUSE=0.08

start_play
find_combat
start_turn_slots
shot="$(wait_player_slot)"
cp "$shot" "$root/docs/ascii_combat.png" || fail "cannot write docs/ascii_combat.png"

# A click on "2" switches to the tile view; the tiny map shows while the pointer rests on "4" and
# hides the map window, as the minimap does.
switch_to_tile_view
shot="$(screenshot tiles_combat.png)"
cell_has_colour "$shot" 1 0 255,0,0 || fail "the widget's \"2\" is not highlighted after the click"
cp "$shot" "$root/docs/tiles_combat.png" || fail "cannot write docs/tiles_combat.png"
xdotool mousemove --window "$E2E_WINDOW" 28 4
settle
shot="$(screenshot tiles_tiny_map.png)"
tinymap_shown "$shot" || fail "no tiny map with the pointer on the widget's \"4\""
cp "$shot" "$root/docs/tiles_tiny_map.png" || fail "cannot write docs/tiles_tiny_map.png"

close_window
wait_exit 0
e2e_log "docs/ascii_combat.png, docs/tiles_combat.png and docs/tiles_tiny_map.png taken"
pass
