#!/usr/bin/env bash
# Combat turns in the real game: a monster in view brings up the first prompt, then the second
# with the initiative list; the player's slot shows the list, the bars and the log, the mouse on
# the view-mode widget shows each overlay and a click switches to the tile view; real arrow keys
# spend the player's points and the turn ends; closing the window at a prompt ends the game with 0,
# and so does closing it during a monster's slot with several monsters in view, at once.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/combat_lib.sh"
e2e_init "$@"

# How many cells of every third map row from FROM to TO read as the ASCII view's floor, wall or actor
# letters. The rows are put together into one picture first, so that it is read in one go.
ascii_map_cells() {
  local shot="$1" strip="${1%.png}_rows.png" row rows=0 text
  local crops=()
  for row in $(seq "$2" 3 "$3"); do
    crops+=("(" -clone 0 -crop "880x8+0+$((row * 8))" +repage ")")
    rows=$((rows + 1))
  done
  convert "$shot" "${crops[@]}" -delete 0 -append "$strip" || fail "cannot read the map rows of $shot"
  text="$(screen_text "$strip" 0 0 110 "$rows")"
  text="${text//[^.#@oT%]/}"
  echo "${#text}"
}

# minimap_on_screen, tinymap_on_screen, no_overlay_on_screen: what the window shows now.
minimap_on_screen() { minimap_shown "$(screenshot overlay.png)"; }
tinymap_on_screen() { tinymap_shown "$(screenshot overlay.png)"; }
no_overlay_on_screen() {
  local shot
  shot="$(screenshot overlay.png)"
  ! tinymap_shown "$shot" && ! minimap_shown "$shot"
}

# The first level of this seed has two trolls in view of the player's start, so that a combat turn
# begins as play does; both act before the player in the first turn.
E2E_SEED=462
export E2E_KEY_PAUSE=0
start_play
wait_until "the first prompt of a combat turn" first_prompt_up
shot="$(screenshot first_prompt.png)"
assert_screen_text "$shot" 49 86 "NEW COMBAT TURN, Press any key"

# The second prompt: the box on the root, the initiative list and the legend at root column 110.
answer_prompt space
wait_until "the second prompt" second_prompt_up
shot="$(screenshot second_prompt.png)"
assert_screen_text "$shot" 48 86 "START COMBAT TURN, Press any key"
assert_screen_text "$shot" 113 3 "Initiative list"
assert_screen_text "$shot" 119 16 "AFAFA*A*"
assert_screen_text "$shot" 119 23 "D*D*D*DB"

# The slots: monsters before the player act on their own; the player's slot waits for keys.
answer_prompt space
shot="$(wait_player_slot)"
assert_screen_text "$shot" 122 0 "Mode-C"
assert_screen_text "$shot" 113 3 "Initiative list"
assert_screen_text "$shot" 6 73 "HP: "
assert_screen_text "$shot" 34 74 ">"
screen_text "$shot" 35 74 24 13 | sed 2d | grep -q -x 'Player initiative: 1d10(' ||
  fail "the log shows no player's initiative roll"
screen_text "$shot" 119 5 8 26 | grep -q -x 'Player <' || fail "the initiative list has no row \"Player <\""
minimap_shown "$shot" && fail "the minimap shows before the mouse is on the widget"
ascii_before="$(ascii_map_cells "$shot" 0 69)"
[ "$ascii_before" -gt 5 ] || fail "the ASCII view shows only $ascii_before map letters"

# The widget: hovering cell (2, 0) shows the minimap, (3, 0) the tiny map, elsewhere neither.
xdotool mousemove --window "$E2E_WINDOW" 20 4
wait_until "the minimap with the mouse on widget cell (2, 0)" minimap_on_screen
xdotool mousemove --window "$E2E_WINDOW" 28 4
wait_until "the tiny map with the mouse on widget cell (3, 0)" tinymap_on_screen
shot="$(screenshot tinymap.png)"
tinymap_shown "$shot" || fail "no tiny map with the mouse on widget cell (3, 0)"
minimap_shown "$shot" && fail "the minimap stays with the mouse on widget cell (3, 0)"
xdotool mousemove --window "$E2E_WINDOW" 400 300
wait_until "neither the tiny map nor the minimap with the mouse off the widget" no_overlay_on_screen

# A click on (1, 0) switches to the tile view: tiles, not letters, and '2' highlighted.
switch_to_tile_view
shot="$(screenshot tiles.png)"
cell_has_colour "$shot" 1 0 255,0,0 || fail "widget cell (1, 0) is not highlighted after the click"
ascii_after="$(ascii_map_cells "$shot" 0 69)"
[ "$ascii_after" -le $((ascii_before / 4)) ] ||
  fail "the tile view still shows $ascii_after map letters (ASCII view: $ascii_before)"

# Eight real arrow keys spend the player's points; the monsters then act and the turn ends.
send_keys Up Down Up Down Up Down Up Down
wait_stdout_count '^END COMBAT TURN$' 1

e2e_log "combat turn done after ${SECONDS} s"

# Closing the window while a first prompt waits for its key ends the game with 0: the next turn's
# first prompt follows the end of a turn at once.
wait_until "the next turn's first prompt" first_prompt_up
close_window
wait_exit 0
assert_stdout_has '^player\.x: [0-9]+ player\.y: [0-9]+$'
assert_stdout_has '^END COMBAT TURN$'

# A close during a monster's slot, with several monsters in view, ends the game with 0 at once, not
# after the slots still ahead: a monster's slot pauses 100 ms after each of its moves, and each of
# the two trolls makes up to ten. The game is stopped while the close is sent, so that the close
# waits for it from a known point of the slot, counted in the game's own steps, whatever the
# machine's load: resumed, the game finishes at most the move it was making (its lines not yet
# written) and begins neither another move nor another monster's slot.
start_play
wait_until "the first prompt of a combat turn" first_prompt_up
start_turn_slots
entries="$TURN_ENTRIES"
e2e_log "$entries actors in the initiative list"
[ "$entries" -ge 3 ] || fail "the initiative list shows $entries actors, not the player and two monsters"
wait_monster_slot
kill -STOP "$E2E_GAME_PID"
moves="$(stdout_count '^monster move: ')"
slots="$(stdout_count '^monster doing something$')"
close_window
kill -CONT "$E2E_GAME_PID"
start_ms="$(now_ms)"
wait_exit 0
took_ms=$(($(now_ms) - start_ms))
moves_after=$(($(stdout_count '^monster move: ') - moves))
slots_after=$(($(stdout_count '^monster doing something$') - slots))
e2e_log "closed in a monster's slot with $((entries - 1)) monsters in the list: exit after $took_ms ms, $moves_after moves and $slots_after monster slots after the close"
[ "$slots_after" = 0 ] || fail "$slots_after monster slots began after the close"
[ "$moves_after" -le 1 ] || fail "the monster made $moves_after moves after the close"
pass
