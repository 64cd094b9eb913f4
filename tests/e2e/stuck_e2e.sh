#!/usr/bin/env bash
# Quits that nothing holds up, and a trace that can't be written: a game whose X server stops
# answering (kill -STOP) in play, or before its first connection is answered, ends with 0 on
# SIGTERM, its trace in whole lines; a game started with the quit signals blocked (as a launcher
# may leave them) ends on SIGTERM; a game whose standard output is a full disk (/dev/full) plays,
# and at its way out says so in one line and ends with 1. The bound on each exit is a hang
# detector: without the mending these games never end, or end with 0 and no word.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/combat_lib.sh"
e2e_init "$@"
# A stopped X server takes no signal but SIGCONT: it goes on before the cleanup stops it.
trap 'kill -CONT "$E2E_XVFB_PID" 2>/dev/null; e2e_cleanup' EXIT

# quit_ends_it WHAT: SIGTERM ends the game with 0, its trace ending at a line end.
quit_ends_it() {
  kill -TERM "$E2E_GAME_PID"
  wait_exit 0
  [ "$(tail -c 1 "$E2E_WORK/stdout.txt" | od -An -c | tr -d ' ')" = '\n' ] || fail "$1: the trace ends in mid-line"
  e2e_log "$1: SIGTERM ended the game with 0, its trace in whole lines"
}

start_xvfb

# --- the X server stops answering in play --------------------------------------------------------
start_play
send_keys Left Right
kill -STOP "$E2E_XVFB_PID"
quit_ends_it "X server stopped in play"
kill -CONT "$E2E_XVFB_PID"

# --- the X server stops answering before the game connects -----------------------------------------
# The game hangs in its look for the display, once it has connected: its first level's trace is
# gathered by then.
game_connected() { ls -l "/proc/$E2E_GAME_PID/fd" 2>/dev/null | grep -q 'socket:'; }
kill -STOP "$E2E_XVFB_PID"
launch_game
wait_until "the game's connection to its stopped X server" game_connected
quit_ends_it "X server stopped before the game connected"
kill -CONT "$E2E_XVFB_PID"
assert_stdout_has '^num_rooms: 0$'

# --- quit signals blocked by the launcher ------------------------------------------------------------
# perl (Debian's perl-base, always there) blocks them and execs the game: the mask carries over.
launch_game_blocked() {
  (
    cd "$E2E_BUILD_DIR" || exit 127
    export SDL_AUDIODRIVER=dummy
    exec perl -MPOSIX -e 'sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGTERM, SIGINT, SIGHUP)); exec @ARGV' "$E2E_GAME"
  ) >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt" </dev/null &
  E2E_GAME_PID=$!
}
launch_game_blocked
wait_for_window
wait_title_menu
quit_ends_it "quit signals blocked by the launcher"

# --- standard output on a full disk ----------------------------------------------------------------
launch_game ">/dev/full"
wait_for_window
wait_title_menu
send_keys Down Return
wait_until "play with the trace on a full disk" in_play
close_window
wait_exit 1
[ "$(wc -l <"$E2E_WORK/stderr.txt")" = 1 ] || fail "/dev/full: stderr is not one line: $(cat "$E2E_WORK/stderr.txt")"
grep -q '^kyr: the trace could not be written to standard output (No space left on device)' "$E2E_WORK/stderr.txt" ||
  fail "/dev/full: stderr: $(cat "$E2E_WORK/stderr.txt")"
e2e_log "/dev/full: $(cat "$E2E_WORK/stderr.txt")"
pass
