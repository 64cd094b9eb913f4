#!/usr/bin/env bash
# Measures, on the real game under Xvfb, the time from a window close (WM_DELETE_WINDOW) or a
# SIGTERM to the exit, at each of the game's waits and pauses; prints one line per measurement.
# Usage (from the build folder): bash ../bench/exit_timings.sh ./kyr ./tests/e2e_close_window
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/../tests/e2e/lib.sh"
source "$(dirname "$0")/../tests/e2e/combat_lib.sh"
e2e_init "$@"
export E2E_KEY_PAUSE=0.08

# end_and_time WAIT ENDING: closes the window or sends SIGTERM and prints the time to the exit.
end_and_time() {
  local start took
  start="$(now_ms)"
  if [ "$2" = close ]; then close_window; else kill -TERM "$E2E_GAME_PID"; fi
  while game_running && [ $(($(now_ms) - start)) -lt 20000 ]; do sleep 0.005; done
  took=$(($(now_ms) - start))
  wait_exit 0 25
  printf '%-40s %-6s %5d ms\n' "$1" "$2" "$took"
}

mode_n() { [ "$(screen_text "$(screenshot mode.png)" 122 0 6)" = "Mode-N" ]; }

to_play() {
  start_game
  settle 1
  send_keys Down Return
  settle 1
}
to_normal_mode() {
  local _
  for _ in $(seq 40); do
    mode_n && return 0
    send_keys r
    settle 1.5
  done
  fail "no level without a monster in view"
}
to_first_prompt() { find_combat; }

for ending in close term; do
  start_game
  settle 1
  end_and_time "title menu" "$ending"

  start_game
  settle 1
  send_keys Return
  settle 1
  end_and_time "creation screen" "$ending"

  to_play
  to_normal_mode
  end_and_time "main loop" "$ending"

  to_play
  to_normal_mode
  send_keys p
  settle 0.4
  end_and_time "dig prompt" "$ending"

  to_play
  send_keys r
  sleep 0.3
  end_and_time "loading screen" "$ending"

  to_play
  to_first_prompt
  end_and_time "first combat prompt" "$ending"

  to_play
  to_first_prompt
  send_keys space
  settle 0.5
  end_and_time "second combat prompt" "$ending"

  to_play
  to_first_prompt
  send_keys space
  settle 0.5
  send_keys space
  for _ in $(seq 60); do player_slot_up && break; sleep 0.5; done
  end_and_time "player's slot" "$ending"

  # A monster's slot with several monsters in the list, at a random moment of the slot.
  to_play
  for _ in $(seq 30); do
    to_first_prompt
    start_turn_slots
    entries="$TURN_ENTRIES"
    if [ "$entries" -ge 3 ]; then
      wait_monster_slot
      sleep "0.$((RANDOM % 6))"
      end_and_time "monster's slot ($((entries - 1)) monsters in the list)" "$ending"
      break
    fi
    for _ in $(seq 60); do player_slot_up && break; sleep 0.5; done
    send_keys r
    settle 1
  done

  # A monster's hit flash ("Hit!" on the map for 250 ms): turns go by, the player standing its
  # ground, until a monster next to it strikes.
  to_play
  flashed=0
  for _ in $(seq 30); do
    to_first_prompt
    start_turn_slots
    for _ in $(seq 80); do
      shot="$(screenshot flash.png)"
      if [ "$(screen_text "$shot" 2 67 4)" = "Hit!" ] || [ "$(screen_text "$shot" 74 2 4)" = "Hit!" ]; then
        end_and_time "hit flash" "$ending"
        flashed=1
        break 2
      fi
      if [ "$(screen_text "$shot" 22 74 4)" = "Mov[" ]; then send_keys Up Down Up Down Up Down Up Down; fi
      first_prompt_up && break
    done
  done
  [ "$flashed" = 1 ] || e2e_log "no hit flash came ($ending)"
  game_running && { close_window; wait_exit 0; }
done
pass
