# Helpers of the scenarios and measurements that play the real game: whether normal mode, a combat
# prompt or the player's slot is on the screen, waits for them and for a new level, and finding
# combat on a random level (for the measurements, which play the shipped game). Sourced after lib.sh.
# shellcheck shell=bash

# cell_has_colour FILE COLUMN ROW R,G,B: some pixel of the 8 x 8 cell has exactly that colour.
cell_has_colour() {
  local hex r g b
  IFS=, read -r r g b <<<"$4"
  hex="$(printf '#%02X%02X%02X' "$r" "$g" "$b")"
  convert "$1" -crop "8x8+$(($2 * 8))+$(($3 * 8))" +repage txt:- | grep -q " $hex "
}

# The first prompt of a combat turn is on the screen: its black-on-white line on row 86, in a window
# of cells of E2E_CELL pixels (default 8). The search for combat looks after every step: only that
# cell is read from the window.
first_prompt_up() {
  local cell="${E2E_CELL:-8}"
  window_pixels $((64 * cell)) $((86 * cell)) "$cell" "$cell" | grep -q -x '255,255,255'
}

# A key, then whether it brought up the first prompt (a combat turn starts in the pass after it).
key_then_prompt() {
  send_keys "$1"
  sleep 0.1
  first_prompt_up
}

# normal_mode_shown: the mode label reads "Mode-N" (a combat turn's screens show none).
normal_mode_shown() { window_shows 122 0 Mode-N; }

# monster_count_shown: normal mode's debug line on row 79 shows the monster count.
monster_count_shown() { [[ "$(window_text 100 79 27)" =~ Monster\ count:\ [0-9]+$ ]]; }

# in_play: normal mode or a combat turn's first prompt is on the screen.
in_play() { normal_mode_shown || first_prompt_up; }

# start_play: starts the game and chooses "Skip generation" on the title menu, into play: returns
# once normal mode or a first prompt shows.
start_play() {
  start_game
  wait_title_menu
  send_keys Down Return
  wait_until "play after \"Skip generation\"" in_play
}

# map_digest FILE: a digest of the map window's pixels (rows 1 to 69) in a screenshot.
map_digest() { convert "$1" -crop 880x552+0+8 +repage rgb:- | md5sum; }

# new_level_shown DIGEST: one screenshot shows normal mode on a map other than the one of DIGEST.
# (The window's label is looked at first, without a screenshot: the loading screen shows none.)
new_level_shown() {
  local shot
  normal_mode_shown || return 1
  shot="$(screenshot level.png)"
  [ "$(screen_text "$shot" 122 0 6)" = Mode-N ] && [ "$(map_digest "$shot")" != "$1" ]
}

# regenerate_in_normal_mode: 'r' in normal mode, then waits until the new level shows in normal mode.
# The loading screen covers the whole window, the mode label too: the label and a changed map in
# the same picture are the new level, whether its trace can be read or not.
regenerate_in_normal_mode() {
  local before
  before="$(map_digest "$(screenshot level.png)")"
  send_keys r
  wait_until "a new level in normal mode after 'r'" new_level_shown "$before"
}

# From the generator's trace of the newest level, "px py qx qy": the centre of the player's room
# (the first made) and of the nearest room that got at least MIN (default 1) monsters (the monster
# count grew by that much after it).
nearest_monster_room() {
  awk -v min="${1:-1}" '
    function centre(a, b) { return int((a + a + b) / 2) }
    /^num_rooms: 0$/ { level = 1; have_player = 0; monsters = 0; best = -1 }
    level && /^new room x y w h: / {
      rx = centre($7, $9); ry = centre($8, $10)
      if (!have_player) { px = rx; py = ry; have_player = 1 }
    }
    level && /^ Monster array: / {
      if ($3 >= monsters + min) {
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

# Walks (digging as it goes) COUNT cells towards DIR; returns 0 as soon as combat begins. The
# direction stays in WALK_DIRECTION.
WALK_DIRECTION=Right
walk() {
  local _
  WALK_DIRECTION="$1"
  for _ in $(seq "$2"); do dig_and_step "$1" && return 0; done
  return 1
}

# find_combat [MIN]: brings up the first prompt of a combat turn: regenerates the level until a room
# with at least MIN (default 1) monsters lies near the player's, then digs a straight path there.
find_combat() {
  local _ px py qx qy dx dy
  for _ in $(seq 40); do
    first_prompt_up && return 0
    read -r px py qx qy <<<"$(nearest_monster_room "${1:-1}")"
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

# list_entries FILE: how many actors the initiative list of the second prompt shows.
list_entries() { screen_text "$1" 110 5 17 26 | grep -c -E 'Player|Orc|Troll'; }

# player_slot_up: the player's slot shows its movement-point bar.
player_slot_up() { window_shows 22 74 "Mov["; }

# Waits until the player's slot shows its movement-point bar, and prints a screenshot of it.
wait_player_slot() {
  wait_until "the player's slot" player_slot_up
  screenshot slot.png
}

# tile_view_shown: the widget's "2" (root cell (1, 0)) is highlighted.
tile_view_shown() { [ "$(view_shown)" = tiles ]; }

# switch_to_tile_view: clicks the widget's "2" (root cell (1, 0)) as a player does, with xdotool's
# own click, moves the pointer off the widget and waits until the "2" shows highlighted.
switch_to_tile_view() {
  widget_click 1 click
  xdotool mousemove --window "$E2E_WINDOW" 400 300
  wait_until "the widget's \"2\" highlighted after a click on it" tile_view_shown
}

# view_shown: "ascii" or "tiles", after which of the widget's "1" and "2" (root cells (0, 0) and
# (1, 0)) the window shows highlighted in red now; "none" when neither is.
view_shown() {
  window_pixels 0 0 16 8 | awk '$0 == "255,0,0" { red[(NR - 1) % 16 < 8 ? "ascii" : "tiles"] = 1 }
    END { print ("ascii" in red) == ("tiles" in red) ? "none" : ("ascii" in red) ? "ascii" : "tiles" }'
}

# widget_click CELL HOLD: a left click on the widget's cell CELL (0 for "1", 1 for "2") as xdotool
# sends it: the pointer moved there, the button pressed and released HOLD milliseconds later, all in
# one xdotool command, so that the hold is what it says; HOLD "click" is xdotool's own click.
widget_click() {
  local x=$(($1 * 8 + 4))
  if [ "$2" = click ]; then
    xdotool mousemove --window "$E2E_WINDOW" "$x" 4 click 1 || fail "xdotool could not click"
  else
    xdotool mousemove --window "$E2E_WINDOW" "$x" 4 mousedown 1 sleep "$(awk -v ms="$2" 'BEGIN { print ms / 1000 }')" \
      mouseup 1 || fail "xdotool could not press and release the button"
  fi
}

# wait_mouse_looked: the pointer onto the widget's "3", until the minimap shows, then off the widget,
# until it has gone: the game has drawn a frame that read the mouse after every event sent before.
minimap_up() { window_pixels $((111 * 8)) $((10 * 8)) 8 8 | grep -q -x "$LIGHTER_GREY"; }
minimap_down() { ! minimap_up; }
wait_mouse_looked() {
  xdotool mousemove --window "$E2E_WINDOW" 20 4 || fail "xdotool could not move the pointer"
  wait_until "the minimap with the pointer on the widget's \"3\"" minimap_up
  xdotool mousemove --window "$E2E_WINDOW" 400 300 || fail "xdotool could not move the pointer"
  wait_until "the minimap gone with the pointer off the widget" minimap_down
}

# The overlays frame the map window in lighterGrey: the minimap on column 111, the tiny map on 56.
LIGHTER_GREY=191,191,191
minimap_shown() { cell_has_colour "$1" 111 10 "$LIGHTER_GREY" && cell_has_colour "$1" 111 60 "$LIGHTER_GREY"; }
tinymap_shown() { cell_has_colour "$1" 56 10 "$LIGHTER_GREY" && cell_has_colour "$1" 56 30 "$LIGHTER_GREY"; }

# second_prompt_up: the second prompt of a combat turn is on the screen.
second_prompt_up() { window_shows 48 86 "START COMBAT TURN, Press any key"; }

# answer_prompt KEY: once the prompt on the screen waits for its key, sends KEY.
answer_prompt() {
  wait_key_wait
  send_keys "$1"
}

# start_turn_slots: from a first prompt, answers both prompts; the slots then begin. Sets
# TURN_ENTRIES to how many actors the turn's initiative list shows and SLOTS_BEFORE to the monster
# slots begun so far.
start_turn_slots() {
  answer_prompt space
  wait_until "the second prompt" second_prompt_up
  TURN_ENTRIES="$(list_entries "$(screenshot turn_list.png)")"
  SLOTS_BEFORE="$(stdout_count '^monster doing something$')"
  answer_prompt space
}

# wait_monster_slot: waits until a monster's slot of this turn has begun, spending the player's
# points when its slot comes first; fails if none begins.
monster_slot_begun() { [ "$(stdout_count '^monster doing something$')" -gt "$SLOTS_BEFORE" ]; }
monster_or_player_slot() { monster_slot_begun || player_slot_up; }
wait_monster_slot() {
  wait_until "a monster's or the player's slot" monster_or_player_slot
  monster_slot_begun || send_keys Up Down Up Down Up Down Up Down
  wait_until "a monster's slot" monster_slot_begun
}
