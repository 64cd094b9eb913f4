#!/usr/bin/env bash
# Normal-mode play: from the title menu ("Skip generation") into the main loop; the arrows walk the
# player and a wall stops it, 'r' regenerates the level, 'p' and an arrow dig, 'v' and 'd' toggle,
# 'q' ends the game with 0. Then: closing the window, or SIGTERM, while the dig prompt waits also
# ends the game with 0.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

source "$(dirname "$0")/combat_lib.sh"

# mode_text FILE: the six cells of the mode label, "Mode-N" in normal mode.
mode_text() { screen_text "$1" 122 0 6; }

# first_room: "x y w h" of the current level's first room, the one the player starts in: the room of
# the last attempt 0 ("num_rooms: 0" is written before each level's first attempt).
first_room() {
  awk '/^num_rooms: 0$/ { first = 1; next }
       first && /^new room x y w h: / { room = $7 " " $8 " " $9 " " $10; first = 0 }
       END { print room }' "$E2E_WORK/stdout.txt"
}

# cell_at X Y: the character the window shows at map cell (X, Y) now.
cell_at() { window_text "$1" "$2" 1; }

# player_at X Y: the window shows the player at map cell (X, Y).
player_at() { [ "$(cell_at "$1" "$2")" = "@" ]; }

# hold_key KEY: a key held down long enough for the game to see it held (the dig prompt tests it).
hold_key() {
  xdotool keydown "$1" || fail "xdotool could not press $1"
  sleep 0.3
  xdotool keyup "$1" || fail "xdotool could not release $1"
}

# dig_prompt_shown: the prompt box, at the bottom left of the map or, for a player low on the map,
# at its top.
dig_prompt_shown() {
  window_shows 2 67 "Give a direction to dig dungeon" || window_shows 74 2 "Give a direction to dig dungeon"
}

# map_shot NAME: the map window only (rows 1 to 69: row 0 holds the frame-rate line).
map_shot() {
  local full
  full="$(screenshot "$1")"
  convert "$full" -crop 880x552+0+8 +repage "$full"
  echo "$full"
}
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# map_differs_from FILE, map_same_as FILE: the map window now differs from, or equals, that map_shot.
map_differs_from() { [ "$(differing_pixels "$1" "$(map_shot now.png)")" -gt 0 ]; }
map_same_as() { [ "$(differing_pixels "$1" "$(map_shot now.png)")" = 0 ]; }

no_monster_count_shown() { [[ ! "$(window_text 100 79 27)" =~ Monster ]]; }

# The first level of this seed has no monster in view on the walks below, the first room's top wall
# above its centre (no corridor leaves there), and so has the second level no monster in view.
E2E_SEED=6
export E2E_KEY_PAUSE=0
start_play
normal_mode_shown || fail "the first level is not in normal mode"

read -r rx ry rw rh <<<"$(first_room)"
[ -n "$rh" ] || fail "no first room in the trace"
cx=$((rx + rw / 2))
cy=$((ry + rh / 2))
player_at "$cx" "$cy" || fail "the player is not at the first room's centre ($cx, $cy)"

# One step each way: the player moves one cell, there and back.
send_keys Left
wait_until "Left to move the player to ($((cx - 1)), $cy)" player_at $((cx - 1)) "$cy"
send_keys Right
wait_until "Right to bring the player back to ($cx, $cy)" player_at "$cx" "$cy"

# A wall stops the player: up past the room's top floor row, then as many steps down as it took to
# get there. Not stopped, it would end one cell short of the centre.
[ "$(cell_at "$cx" "$ry")" != "." ] || fail "a corridor leaves the first room above its centre"
for _ in $(seq $((cy - ry))); do send_keys Up; done
wait_until "the player at the room's top floor row ($cx, $((ry + 1)))" player_at "$cx" $((ry + 1))
for _ in $(seq $((cy - ry - 1))); do send_keys Down; done
wait_until "the player back at ($cx, $cy), the wall above row $((ry + 1)) having stopped it" player_at "$cx" "$cy"

# 'r': a new level; the trace shows the old monster count, then 0.
before="$(stdout_count '^ Monster array: 0$')"
regenerate_in_normal_mode
[ "$(stdout_count '^ Monster array: 0$')" -gt "$before" ] || fail "'r' wrote no \" Monster array: 0\" line"

# 'p' then an arrow: the prompt shows and waits for an arrow held down; the dig writes its line.
send_keys p
wait_until "the dig prompt" dig_prompt_shown
hold_key Up
wait_stdout_count '^Dig up\.$' 1
wait_until "normal mode after the dig" normal_mode_shown

# 'v' shows the whole map as remembered, a second 'v' hides it again.
plain="$(map_shot plain.png)"
send_keys v
wait_until "'v' to change the map" map_differs_from "$plain"
send_keys v
wait_until "a second 'v' to give the first picture back" map_same_as "$plain"

# 'd' shows the monster count, a second 'd' hides it.
send_keys d
wait_until "'d' to show the monster count" monster_count_shown
send_keys d
wait_until "a second 'd' to take the monster count off the screen" no_monster_count_shown

send_keys q
wait_exit 0

# A close while the dig prompt waits ends the game with 0, and nothing is dug. Both runs of the seed
# write the same trace: the same level.
for ending in close term; do
  start_play
  normal_mode_shown || fail "the first level is not in normal mode ($ending)"
  send_keys p
  wait_until "the dig prompt ($ending)" dig_prompt_shown
  if [ "$ending" = close ]; then close_window; else kill -TERM "$E2E_GAME_PID"; fi
  wait_exit 0
  assert_stdout_lacks '^Dig '
  cp "$E2E_WORK/stdout.txt" "$E2E_WORK/stdout_$ending.txt"
done
cmp -s "$E2E_WORK/stdout_close.txt" "$E2E_WORK/stdout_term.txt" ||
  fail "two runs of seed $E2E_SEED wrote different traces (stdout_close.txt, stdout_term.txt)"
pass
