#!/usr/bin/env bash
# Combat turns in the real game: a monster in view brings up the first prompt, then the second
# with the initiative list; the player's slot shows the list, the bars and the log, the mouse on
# the view-mode widget shows each overlay and a click switches to the tile view; real arrow keys
# spend the player's points and the turn ends; closing the window at a prompt ends the game with 0,
# and so does closing it during a monster's slot with several monsters in view, at once.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# cell_has_colour FILE COLUMN ROW R,G,B: some pixel of the 8 x 8 cell has exactly that colour.
cell_has_colour() {
  local hex r g b
  IFS=, read -r r g b <<<"$4"
  hex="$(printf '#%02X%02X%02X' "$r" "$g" "$b")"
  convert "$1" -crop "8x8+$(($2 * 8))+$(($3 * 8))" +repage txt:- | grep -q " $hex "
}

# The first prompt of a combat turn is on the screen: its black-on-white line on row 86.
first_prompt_up() { cell_has_colour "$(screenshot look.png)" 64 86 255,255,255; }

# A key, then whether it brought up the first prompt (a combat turn starts in the pass after it).
key_then_prompt() {
  send_keys "$1"
  sleep 0.1
  first_prompt_up
}

# From the generator's trace of the newest level, "px py qx qy": the centre of the player's room
# (the first made) and of the nearest room that got monsters (the monster count grew after it).
nearest_monster_room() {
  awk '
    function centre(a, b) { return int((a + a + b) / 2) }
    /^num_rooms: 0$/ { level = 1; have_player = 0; monsters = 0; best = -1 }
    level && /^new room x y w h: / {
      rx = centre($7, $9); ry = centre($8, $10)
      if (!have_player) { px = rx; py = ry; have_player = 1 }
    }
    level && /^ Monster array: / {
      if ($3 > monsters) {
        d = (rx > px ? rx - px : px - rx) + (ry > py ? ry - py : py - ry)
        if (best < 0 || d < best) { best = d; qx = rx; qy = ry }
      }
      monsters = $3
    }
    END { if (best >= 0) print px, py, qx, qy }' "$E2E_WORK/stdout.txt"
}

# Digs the wall (if any) one cell towards DIR, holding the arrow while the dig prompt tests it,
# then steps there; fails on neither. Returns 0 when a combat turn's first prompt came up.
dig_and_step() {
  send_keys p
  sleep 0.1  # the dig prompt drops the keys that come before it waits
  xdotool keydown "$1"
  sleep 0.12
  xdotool keyup "$1"
  sleep 0.1
  first_prompt_up && return 0
  key_then_prompt "$1"
}

# Walks (digging as it goes) COUNT cells towards DIR; returns 0 as soon as combat begins.
walk() {
  local _
  for _ in $(seq "$2"); do dig_and_step "$1" && return 0; done
  return 1
}

# Brings up the first prompt of a combat turn: regenerates the level until a room with monsters
# lies near the player's, then digs a straight path there.
find_combat() {
  local _ px py qx qy dx dy
  for _ in $(seq 40); do
    first_prompt_up && return 0
    read -r px py qx qy <<<"$(nearest_monster_room)"
    if [ -n "${qy:-}" ]; then
      dx=$((qx - px))
      dy=$((qy - py))
      if [ $((${dx#-} + ${dy#-})) -le 25 ]; then
        if [ "$dx" -ge 0 ]; then walk Right "$dx" && return 0; else walk Left "${dx#-}" && return 0; fi
        if [ "$dy" -ge 0 ]; then walk Down "$dy" && return 0; else walk Up "${dy#-}" && return 0; fi
      fi
    fi
    send_keys r
    settle 1  # the loading screen of the new level
  done
  fail "no combat turn began on 40 levels"
}

# Waits (at most 30 s) until the player's slot shows its movement-point bar, and prints the shot.
wait_player_slot() {
  local _ shot
  for _ in $(seq 60); do
    shot="$(screenshot "slot.png")"
    if [ "$(screen_text "$shot" 22 74 4)" = "Mov[" ]; then
      echo "$shot"
      return 0
    fi
    sleep 0.5
  done
  fail "the player's slot did not come within 30 s"
}

# The overlays frame the map window in lighterGrey: the minimap on column 111, the tiny map on 56.
LIGHTER_GREY=191,191,191
minimap_shown() { cell_has_colour "$1" 111 10 "$LIGHTER_GREY" && cell_has_colour "$1" 111 60 "$LIGHTER_GREY"; }
tinymap_shown() { cell_has_colour "$1" 56 10 "$LIGHTER_GREY" && cell_has_colour "$1" 56 30 "$LIGHTER_GREY"; }

# How many cells of map rows FROM..TO read as the ASCII view's floor, wall or actor letters.
ascii_map_cells() {
  local shot="$1" row count=0 text
  for row in $(seq "$2" 3 "$3"); do
    text="$(screen_text "$shot" 0 "$row" 110)"
    text="${text//[^.#@oT%]/}"
    count=$((count + ${#text}))
  done
  echo "$count"
}

export E2E_KEY_PAUSE=0.08
start_game
settle 1
send_keys Down Return  # "Skip generation"
settle 0.5
find_combat
e2e_log "combat found after ${SECONDS} s"
shot="$(screenshot first_prompt.png)"
assert_screen_text "$shot" 49 86 "NEW COMBAT TURN, Press any key"

# The second prompt: the box on the root, the initiative list and the legend at root column 110.
send_keys space
settle 0.5
shot="$(screenshot second_prompt.png)"
assert_screen_text "$shot" 48 86 "START COMBAT TURN, Press any key"
assert_screen_text "$shot" 113 3 "Initiative list"
assert_screen_text "$shot" 119 16 "AFAFA*A*"
assert_screen_text "$shot" 119 23 "D*D*D*DB"

# The slots: monsters before the player act on their own; the player's slot waits for keys.
send_keys space
shot="$(wait_player_slot)"
assert_screen_text "$shot" 122 0 "Mode-C"
assert_screen_text "$shot" 113 3 "Initiative list"
assert_screen_text "$shot" 6 73 "HP: "
assert_screen_text "$shot" 34 74 ">"
found=0
for row in 74 $(seq 76 86); do
  [ "$(screen_text "$shot" 35 "$row" 24)" = "Player initiative: 1d10(" ] && found=1 && break
done
[ "$found" = 1 ] || fail "the log shows no player's initiative roll"
found=0
for row in $(seq 5 30); do
  [ "$(screen_text "$shot" 119 "$row" 8)" = "Player <" ] && found=1 && break
done
[ "$found" = 1 ] || fail "the initiative list has no row \"Player <\""
minimap_shown "$shot" && fail "the minimap shows before the mouse is on the widget"
ascii_before="$(ascii_map_cells "$shot" 0 69)"
# A level seen from a dug corridor can show few cells on the sampled rows.
[ "$ascii_before" -gt 5 ] || fail "the ASCII view shows only $ascii_before map letters"

# The widget: hovering cell (2, 0) shows the minimap, (3, 0) the tiny map, elsewhere neither.
xdotool mousemove --window "$E2E_WINDOW" 20 4
settle
shot="$(screenshot minimap.png)"
minimap_shown "$shot" || fail "no minimap with the mouse on widget cell (2, 0)"
xdotool mousemove --window "$E2E_WINDOW" 28 4
settle
shot="$(screenshot tinymap.png)"
tinymap_shown "$shot" || fail "no tiny map with the mouse on widget cell (3, 0)"
minimap_shown "$shot" && fail "the minimap stays with the mouse on widget cell (3, 0)"
xdotool mousemove --window "$E2E_WINDOW" 400 300
settle
shot="$(screenshot no_overlay.png)"
tinymap_shown "$shot" && fail "the tiny map stays with the mouse off the widget"
minimap_shown "$shot" && fail "the minimap stays with the mouse off the widget"

# A click on (1, 0) switches to the tile view: tiles, not letters, and '2' highlighted.
xdotool mousemove --window "$E2E_WINDOW" 12 4 mousedown 1
sleep 0.4
xdotool mouseup 1
xdotool mousemove --window "$E2E_WINDOW" 400 300
settle
shot="$(screenshot tiles.png)"
cell_has_colour "$shot" 1 0 255,0,0 || fail "widget cell (1, 0) is not highlighted after the click"
ascii_after="$(ascii_map_cells "$shot" 0 69)"
[ "$ascii_after" -le $((ascii_before / 4)) ] ||
  fail "the tile view still shows $ascii_after map letters (ASCII view: $ascii_before)"

# Eight real arrow keys spend the player's points; the monsters then act and the turn ends.
send_keys Up Down Up Down Up Down Up Down
for _ in $(seq 100); do
  grep -q '^END COMBAT TURN$' "$E2E_WORK/stdout.txt" && break
  sleep 0.2
done
grep -q '^END COMBAT TURN$' "$E2E_WORK/stdout.txt" || fail "the combat turn did not end"

e2e_log "combat turn done after ${SECONDS} s"

# Closing the window while a first prompt waits for its key ends the game with 0.
settle 2
find_combat
close_window
wait_exit 0
assert_stdout_has '^player\.x: [0-9]+ player\.y: [0-9]+$'
assert_stdout_has '^END COMBAT TURN$'

# list_entries FILE: how many actors the initiative list of the second prompt shows.
list_entries() {
  local row count=0
  for row in $(seq 5 30); do
    [[ "$(screen_text "$1" 110 "$row" 17)" =~ (Player|Orc|Troll) ]] && count=$((count + 1))
  done
  echo "$count"
}

# player_slot_up: the player's slot shows its movement-point bar.
player_slot_up() { [ "$(screen_text "$(screenshot slot.png)" 22 74 4)" = "Mov[" ]; }

# now_ms: the clock in milliseconds.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A close during a monster's slot, with several monsters in view, ends the game with 0 at once:
# before, it waited for the player's next poll, after every monster's pauses. The bound is the
# goal's 0.5 s with 0.5 s to spare for a busy machine; the slots still ahead took 1.8 s and more.
EXIT_BOUND_MS=1000
start_game
settle 1
send_keys Down Return
settle 0.5
closed=0
for turn in $(seq 20); do
  find_combat
  send_keys space
  settle 0.5
  entries="$(list_entries "$(screenshot turn_list.png)")"
  e2e_log "turn $turn: $entries actors in the initiative list"
  slots="$(stdout_count '^monster doing something$')"
  send_keys space
  if [ "$entries" -ge 3 ]; then
    # Wait for a monster's slot to begin; spend the player's points if its slot comes first.
    for _ in $(seq 300); do
      [ "$(stdout_count '^monster doing something$')" -gt "$slots" ] && break
      if player_slot_up; then send_keys Up Down Up Down Up Down Up Down; fi
      sleep 0.05
    done
    [ "$(stdout_count '^monster doing something$')" -gt "$slots" ] || fail "no monster's slot began"
    start_ms="$(now_ms)"
    close_window
    while game_running && [ $(($(now_ms) - start_ms)) -lt 15000 ]; do sleep 0.01; done
    took_ms=$(($(now_ms) - start_ms))
    wait_exit 0
    e2e_log "closed in a monster's slot with $((entries - 1)) monsters in the list: exit after $took_ms ms"
    [ "$took_ms" -le "$EXIT_BOUND_MS" ] || fail "the game took $took_ms ms to end after the close (bound $EXIT_BOUND_MS ms)"
    closed=1
    break
  fi
  # Too few monsters in view: a new level from the player's slot, and find combat there.
  for _ in $(seq 60); do
    player_slot_up && break
    sleep 0.5
  done
  send_keys r
  settle 1
done
[ "$closed" = 1 ] || fail "no combat turn with several monsters in view on 20 levels"
pass
