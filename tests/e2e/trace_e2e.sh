#!/usr/bin/env bash
# The trace into a pipe: a reader that leaves after 100 bytes (`kyr | head -c 100`) ends the
# trace, not the game, which plays on with its window and ends with 0 on a close; a reader that
# never reads never freezes the game: with the pipe full, a close still takes the window away at
# once, and SIGTERM then ends the game's wait for its reader with 0; a reader that starts reading
# only after 'q' gets the whole trace.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/combat_lib.sh"
e2e_init "$@"

# window_shown: the game's window is still on the screen.
window_shown() { xdotool search --onlyvisible --name '^Kyr$' >/dev/null 2>&1; }

# reader_gone: the reader (its process id in $reader) has ended.
reader_gone() { ! kill -0 "$reader" 2>/dev/null; }

# A close or 'q' takes the window away, and a signal ends the game's wait for its reader, within
# this bound. The game does either at once, in tens of milliseconds on a quiet machine; a game that
# waits for its reader first does neither for as long as the reader does not read. The bound only
# tells that from a busy machine's delay: it is far above the quiet time.
EXIT_BOUND_MS=10000

# The first 21 levels of this seed have no monster in view of the player's start: every 'r' makes a
# level in normal mode, where 'q' acts at once.
E2E_SEED=6
export E2E_KEY_PAUSE=0

export E2E_STDOUT="$E2E_WORK/trace.fifo"
mkfifo "$E2E_STDOUT"

# --- a reader that leaves after 100 bytes ------------------------------------------------------
head -c 100 <"$E2E_STDOUT" >"$E2E_WORK/head.txt" 2>/dev/null &
reader=$!
E2E_HELPER_PIDS="$reader"
start_game
wait_title_menu
# head leaves once it has its 100 bytes, which the first level's trace holds.
wait_until "head to read its 100 bytes" reader_gone
wait "$reader"
[ "$(wc -c <"$E2E_WORK/head.txt")" = 100 ] || fail "head read $(wc -c <"$E2E_WORK/head.txt") bytes, not 100"
head -n 1 "$E2E_WORK/head.txt" | grep -q '^num_rooms: 0$' || fail "the trace does not begin with the first level's"
# The game plays on: into play, a new level (more trace for the gone reader), and still there.
send_keys Down Return
wait_until "normal mode" normal_mode_shown
regenerate_in_normal_mode
game_running || fail "the game ended when its trace's reader went away"
[ "$(screen_text "$(screenshot after_head.png)" 20 30 15)" != "Skip generation" ] || fail "the menu did not lead to play"
close_window
wait_exit 0
[ ! -s "$E2E_WORK/stderr.txt" ] || fail "the game wrote on stderr: $(head -c 300 "$E2E_WORK/stderr.txt")"

# --- a reader that never reads -----------------------------------------------------------------
sleep 600 <"$E2E_STDOUT" >/dev/null 2>&1 &
reader=$!
E2E_HELPER_PIDS="$reader"
start_play
# Each new level writes some kilobytes of trace: twenty fill the pipe's 64 kB.
for _ in $(seq 20); do regenerate_in_normal_mode; done
game_running || fail "the game ended with its trace's reader stalled"
# A close takes the window away at once; the game then waits for its reader to take the rest,
# until SIGTERM ends it with 0 at once.
start_ms="$(now_ms)"
close_window
while window_shown && [ $(($(now_ms) - start_ms)) -lt 15000 ]; do sleep 0.01; done
took_ms=$(($(now_ms) - start_ms))
e2e_log "with a reader that never reads, the window went $took_ms ms after the close"
[ "$took_ms" -le "$EXIT_BOUND_MS" ] || fail "the window stayed $took_ms ms after the close (bound $EXIT_BOUND_MS ms)"
sleep 0.5
game_running || fail "the game ended before its reader took the rest of the trace"
start_ms="$(now_ms)"
kill -TERM "$E2E_GAME_PID"
while game_running && [ $(($(now_ms) - start_ms)) -lt 15000 ]; do sleep 0.01; done
took_ms=$(($(now_ms) - start_ms))
wait_exit 0
kill "$reader" 2>/dev/null
wait "$reader" 2>/dev/null
e2e_log "waiting for its reader, the game ended $took_ms ms after SIGTERM"
[ "$took_ms" -le "$EXIT_BOUND_MS" ] || fail "the game took $took_ms ms to end after SIGTERM (bound $EXIT_BOUND_MS ms)"

# --- a reader that starts reading only after 'q' -----------------------------------------------
# tee is the game's reader and stalls as soon as the late reader's pipe is full; the late reader
# starts only once the window has gone after 'q' (at most 120 s later), and then gets every byte
# tee got, and tee every byte of the trace, ending in a line end.
tee "$E2E_WORK/tee.txt" <"$E2E_STDOUT" | (
  for _ in $(seq 1200); do
    [ -e "$E2E_WORK/reader.go" ] && break
    sleep 0.1
  done
  cat >"$E2E_WORK/late.txt"
) &
reader=$!
start_play
for _ in $(seq 18); do regenerate_in_normal_mode; done
start_ms="$(now_ms)"
xdotool key q
while window_shown && [ $(($(now_ms) - start_ms)) -lt 15000 ]; do sleep 0.01; done
took_ms=$(($(now_ms) - start_ms))
touch "$E2E_WORK/reader.go"
e2e_log "with a reader that starts late, the window went $took_ms ms after 'q'"
[ "$took_ms" -le "$EXIT_BOUND_MS" ] || fail "the window stayed $took_ms ms after 'q' (bound $EXIT_BOUND_MS ms)"
wait_exit 0 30
wait "$reader"
levels="$(grep -c '^num_rooms: 0$' "$E2E_WORK/late.txt")"
e2e_log "the late reader got $(wc -c <"$E2E_WORK/late.txt") bytes, $levels levels"
cmp -s "$E2E_WORK/tee.txt" "$E2E_WORK/late.txt" || fail "the late reader did not get every byte tee got"
[ "$(tail -c 1 "$E2E_WORK/late.txt" | od -An -c | tr -d ' ')" = '\n' ] || fail "the trace ends in mid-line"
# The first level and the 18 of 'r': more trace than the two pipes hold.
[ "$levels" = 19 ] || fail "the late reader got $levels levels, not the 19 made"
pass
