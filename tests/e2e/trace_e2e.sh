#!/usr/bin/env bash
# The trace into a pipe: a reader that leaves after 100 bytes (`kyr | head -c 100`) ends the
# trace, not the game, which plays on with its window and ends with 0 on a close; a reader that
# never reads never freezes the game: with the pipe full, a close still ends it with 0 at once.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The goal's 0.5 s from a close to the exit, with 0.5 s to spare for a busy machine.
EXIT_BOUND_MS=1000

export E2E_STDOUT="$E2E_WORK/trace.fifo"
mkfifo "$E2E_STDOUT"

# --- a reader that leaves after 100 bytes ------------------------------------------------------
head -c 100 <"$E2E_STDOUT" >"$E2E_WORK/head.txt" 2>/dev/null &
reader=$!
E2E_HELPER_PIDS="$reader"
start_game
settle 1
# head leaves once it has its 100 bytes, which the first level's trace holds.
for _ in $(seq 100); do
  kill -0 "$reader" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$reader" 2>/dev/null && fail "head did not read its 100 bytes within 10 s of the window"
wait "$reader"
[ "$(wc -c <"$E2E_WORK/head.txt")" = 100 ] || fail "head read $(wc -c <"$E2E_WORK/head.txt") bytes, not 100"
head -n 1 "$E2E_WORK/head.txt" | grep -q '^num_rooms: 0$' || fail "the trace does not begin with the first level's"
# The game plays on: into play, a new level (more trace for the gone reader), and still there.
send_keys Down Return
settle 1
send_keys r
settle 2
game_running || fail "the game ended when its trace's reader went away"
[ "$(screen_text "$(screenshot after_head.png)" 20 30 15)" != "Skip generation" ] || fail "the menu did not lead to play"
close_window
wait_exit 0
[ ! -s "$E2E_WORK/stderr.txt" ] || fail "the game wrote on stderr: $(head -c 300 "$E2E_WORK/stderr.txt")"

# --- a reader that never reads -----------------------------------------------------------------
sleep 600 <"$E2E_STDOUT" >/dev/null 2>&1 &
reader=$!
E2E_HELPER_PIDS="$reader"
start_game
settle 1
send_keys Down Return
settle 1
# Each new level writes some kilobytes of trace: twenty fill the pipe's 64 kB.
for _ in $(seq 20); do
  send_keys r
  sleep 0.8
done
game_running || fail "the game ended with its trace's reader stalled"
start_ms="$(now_ms)"
close_window
while game_running && [ $(($(now_ms) - start_ms)) -lt 15000 ]; do sleep 0.01; done
took_ms=$(($(now_ms) - start_ms))
wait_exit 0
kill "$reader" 2>/dev/null
wait "$reader" 2>/dev/null
e2e_log "with a reader that never reads, the game ended $took_ms ms after the close"
[ "$took_ms" -le "$EXIT_BOUND_MS" ] || fail "the game took $took_ms ms to end after the close (bound $EXIT_BOUND_MS ms)"
pass
