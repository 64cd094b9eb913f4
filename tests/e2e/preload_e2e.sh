#!/usr/bin/env bash
# A quit signal while a library's initialiser still runs, before the game's own code: a preloaded
# library whose initialiser takes 500 ms, SIGTERM 250 ms into it. Each program of the game (kyr and
# the seeded entry), which guards the quit signals before any initialiser runs, ends with 0 once
# start-up reaches its look for a quit, before any window, its first level's trace written and
# nothing on stderr.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

slow_init="$(dirname "$E2E_CLOSE_TOOL")/libe2e_slow_init.so"
[ -f "$slow_init" ] || fail "the slow initialiser $slow_init is not built"

for run in 1 2 3 seeded; do
  started="$E2E_WORK/started.$run"
  game=("$E2E_GAME")
  [ "$run" = seeded ] && game=("$E2E_SEEDED_GAME" 462)
  (
    cd "$E2E_BUILD_DIR" || exit 127
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SLOW_INIT_STARTED="$started" LD_PRELOAD="$slow_init"
    exec "${game[@]}"
  ) >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt" </dev/null &
  E2E_GAME_PID=$!
  for _ in $(seq 500); do
    [ -e "$started" ] && break
    game_running || break
    sleep 0.01
  done
  [ -e "$started" ] || fail "run $run: the slow initialiser never ran"
  sleep 0.25
  game_running || fail "run $run: the game did not wait for its slow initialiser"
  start_ms="$(now_ms)"
  kill -TERM "$E2E_GAME_PID"
  wait_exit 0 10
  e2e_log "run $run: SIGTERM 250 ms into a 500 ms initialiser; the game ended with 0 after $(($(now_ms) - start_ms)) ms"
  [ ! -s "$E2E_WORK/stderr.txt" ] || fail "run $run: stderr: $(head -c 300 "$E2E_WORK/stderr.txt")"
  assert_stdout_has '^num_rooms: 0$'
done
pass
