#!/usr/bin/env bash
# The process around the game: started with standard input, output or error closed (`kyr >&-`),
# it opens its window, plays and ends with 0 on a close; SIGHUP in play ends it with 0 and its
# trace ending in a line end; SIGTERM in the first milliseconds, before the window, ends it with 0.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/combat_lib.sh"
e2e_init "$@"

# A quit signal ends the game within this bound. The game ends at once, in tens of milliseconds
# on a quiet machine; a game that misses the signal does not end at all. The bound only tells that
# from a busy machine's delay: it is far above the quiet time.
EXIT_BOUND_MS=10000

# wait_exit_within BOUND_MS WHAT: the game ends with 0 within BOUND_MS of now.
wait_exit_within() {
  local start took
  start="$(now_ms)"
  while game_running && [ $(($(now_ms) - start)) -lt 15000 ]; do sleep 0.005; done
  took=$(($(now_ms) - start))
  wait_exit 0
  e2e_log "$2: the game ended with 0 after $took ms"
  [ "$took" -le "$1" ] || fail "$2: the game took $took ms to end (bound $1 ms)"
}

start_xvfb

# --- closed standard descriptors ---------------------------------------------------------------
for closes in ">&-" "2>&-" "<&-" "<&- >&- 2>&-"; do
  launch_game "$closes"
  wait_for_window
  wait_title_menu
  send_keys Down Return
  wait_until "play after \"Skip generation\" [$closes]" in_play
  send_keys Left Right
  [ "$(screen_text "$(screenshot closed.png)" 20 31 15)" != "Skip generation" ] ||
    fail "[$closes] the menu did not lead to play"
  close_window
  wait_exit 0
  e2e_log "[$closes] started, played and ended with 0 on a close"
done

# --- SIGHUP in play ----------------------------------------------------------------------------
start_play
send_keys r
kill -HUP "$E2E_GAME_PID"
wait_exit_within "$EXIT_BOUND_MS" "SIGHUP in play"
[ "$(stdout_count '^num_rooms: 0$')" -ge 1 ] || fail "SIGHUP: the trace lost its first level"
[ "$(tail -c 1 "$E2E_WORK/stdout.txt" | od -An -c | tr -d ' ')" = '\n' ] || fail "SIGHUP: the trace ends in mid-line"

# --- SIGTERM in the first milliseconds ---------------------------------------------------------
# No program can catch a signal while the dynamic loader still maps its libraries (SDL's pull in
# some fifty, tens of milliseconds on a slow machine); the game catches them from the first line
# of its own code on, which shows in /proc as SIGTERM and SIGHUP caught. 3 ms after that, long
# before the window opens, SIGTERM ends it with 0. Until the shell that starts it has turned into
# the game, /proc shows the shell's own handlers.
game_exe="$(readlink -f "$E2E_GAME")"
quit_signals_caught() {
  local mask
  [ "$(readlink "/proc/$E2E_GAME_PID/exe" 2>/dev/null)" = "$game_exe" ] || return 1
  mask="$(awk '/^SigCgt:/ { print $2 }' "/proc/$E2E_GAME_PID/status" 2>/dev/null)"
  [ -n "$mask" ] && (((16#$mask & 0x4002) == 0x4002))  # SIGTERM (15) and SIGHUP (1)
}
for run in 1 2 3 4 5; do
  launch_game
  for _ in $(seq 2000); do
    quit_signals_caught && break
    game_running || break
  done
  quit_signals_caught || fail "run $run: the game never caught SIGTERM and SIGHUP"
  sleep 0.003
  kill -TERM "$E2E_GAME_PID"
  wait_exit_within "$EXIT_BOUND_MS" "SIGTERM 3 ms after the game's first line, run $run"
  [ ! -s "$E2E_WORK/stderr.txt" ] || fail "SIGTERM at start: stderr: $(head -c 300 "$E2E_WORK/stderr.txt")"
done
pass
