#!/usr/bin/env bash
# Normal-mode play: from the title menu ("Skip generation") into the main loop; the arrows walk the
# player and a wall stops it, 'r' regenerates the level, 'p' and an arrow dig, 'v' and 'd' toggle,
# 'q' ends the game with 0. Then: closing the window, or SIGTERM, while the dig prompt waits also
# ends the game with 0.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# mode_text FILE: the six cells of the mode label, "Mode-N" in normal mode.
mode_text() { screen_text "$1" 122 0 6; }

# regenerate: 'r', then waits until the new level is on screen: the command's trace comes first,
# then the level generator draws its loading screen, paced at the frame rate.
regenerate() {
  local before i
  before="$(stdout_count '^ Monster array: 0$')"
  send_keys r
  for i in $(seq 50); do
    [ "$(stdout_count '^ Monster array: 0$')" -gt "$before" ] && break
    sleep 0.1
  done
  settle 1.5
}

# to_normal_mode: while a monster is in view the game runs combat turns; 'r' (taken by the player's
# slot; the prompts take any key) regenerates the level until the first frame has no monster in view.
to_normal_mode() {
  local i shot
  for i in $(seq 40); do
    shot="$(screenshot mode.png)"
    [ "$(mode_text "$shot")" = "Mode-N" ] && return 0
    regenerate
  done
  fail "no level without a monster in view after 40 tries"
}

# first_room: "x y w h" of the current level's first room, the one the player starts in: the room of
# the last attempt 0 ("num_rooms: 0" is written before each level's first attempt).
first_room() {
  awk '/^num_rooms: 0$/ { first = 1; next }
       first && /^new room x y w h: / { room = $7 " " $8 " " $9 " " $10; first = 0 }
       END { print room }' "$E2E_WORK/stdout.txt"
}

# cell_at X Y: the character the current frame shows at map cell (X, Y).
cell_at() {
  settle 0.3
  screen_text "$(screenshot cell.png)" "$1" "$2" 1
}

# hold_key KEY: a key held down long enough for the game to see it held (the dig prompt tests it).
hold_key() {
  xdotool keydown "$1" || fail "xdotool could not press $1"
  sleep 0.3
  xdotool keyup "$1" || fail "xdotool could not release $1"
  sleep 0.15
}

# dig_prompt_shown FILE: the prompt box, at the bottom left of the map or, for a player low on the
# map, at its top.
dig_prompt_shown() {
  [ "$(screen_text "$1" 2 67 31)" = "Give a direction to dig dungeon" ] ||
    [ "$(screen_text "$1" 74 2 31)" = "Give a direction to dig dungeon" ]
}

# map_shot NAME: the map window only (rows 1 to 69: row 0 holds the frame-rate line).
map_shot() {
  settle 0.4
  local full
  full="$(screenshot "$1")"
  convert "$full" -crop 880x552+0+8 +repage "$full"
  echo "$full"
}
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

start_game
settle 1
send_keys Down Return
settle 1
to_normal_mode

read -r rx ry rw rh <<<"$(first_room)"
[ -n "$rh" ] || fail "no first room in the trace"
cx=$((rx + rw / 2))
cy=$((ry + rh / 2))
[ "$(cell_at "$cx" "$cy")" = "@" ] || fail "the player is not at the first room's centre ($cx, $cy)"

# One step each way: the player moves one cell, there and back.
send_keys Left
[ "$(cell_at $((cx - 1)) "$cy")" = "@" ] || fail "Left did not move the player to ($((cx - 1)), $cy)"
send_keys Right
[ "$(cell_at "$cx" "$cy")" = "@" ] || fail "Right did not bring the player back to ($cx, $cy)"

# A wall stops the player: walk up past the room's top floor row, unless a corridor leaves there.
if [ "$(cell_at "$cx" "$ry")" != "." ]; then
  for _ in $(seq $((cy - ry))); do send_keys Up; done
  [ "$(cell_at "$cx" $((ry + 1)))" = "@" ] || fail "the wall above row $((ry + 1)) did not stop the player"
  for _ in $(seq $((cy - ry - 1))); do send_keys Down; done
fi

# 'r': a new level; the trace shows the old monster count, then 0.
before="$(stdout_count '^ Monster array: 0$')"
regenerate
[ "$(stdout_count '^ Monster array: 0$')" -gt "$before" ] || fail "'r' wrote no \" Monster array: 0\" line"
to_normal_mode

# 'p' then an arrow: the prompt shows and waits for an arrow held down; the dig writes its line.
send_keys p
settle 0.4
dig_prompt_shown "$(screenshot dig.png)" || fail "the dig prompt is not shown"
hold_key Up
settle 0.4
assert_stdout_has '^Dig up\.$'
[ "$(mode_text "$(screenshot after_dig.png)")" = "Mode-N" ] || to_normal_mode

# 'v' shows the whole map as remembered, a second 'v' hides it again.
plain="$(map_shot plain.png)"
send_keys v
revealed="$(map_shot revealed.png)"
send_keys v
hidden="$(map_shot hidden.png)"
[ "$(differing_pixels "$plain" "$revealed")" -gt 0 ] || fail "'v' changed nothing on the map"
[ "$(differing_pixels "$plain" "$hidden")" = 0 ] || fail "a second 'v' did not give the first picture back"

# 'd' shows the monster count, a second 'd' hides it.
send_keys d
settle 0.4
count_line="$(screen_text "$(screenshot debug.png)" 100 79 27)"
[[ "$count_line" =~ Monster\ count:\ [0-9]+$ ]] || fail "'d' shows no monster count (\"$count_line\")"
send_keys d
settle 0.4
count_line="$(screen_text "$(screenshot nodebug.png)" 100 79 27)"
[[ "$count_line" =~ Monster ]] && fail "a second 'd' left the monster count on screen"

send_keys q
wait_exit 0

# A close while the dig prompt waits ends the game with 0, and nothing is dug.
for ending in close term; do
  start_game
  settle 1
  send_keys Down Return
  settle 1
  to_normal_mode
  send_keys p
  settle 0.4
  dig_prompt_shown "$(screenshot "dig_$ending.png")" || fail "the dig prompt is not shown ($ending)"
  if [ "$ending" = close ]; then close_window; else kill -TERM "$E2E_GAME_PID"; fi
  wait_exit 0
  assert_stdout_lacks '^Dig '
done
pass
