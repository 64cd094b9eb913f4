#!/usr/bin/env bash
# Starts of the game on X servers that reset when their last client leaves (Xvfb's default, as
# xvfb-run and a bare Xorg under xinit), each start on a fresh server with another client polling
# it meanwhile (xprop, as a panel or a clipboard tool does): counts the starts that fail. Games
# given are run in turn, start by start, so that they meet the same load.
#   bash bench/x_reset_starts.sh STARTS GAME...   (each GAME beside its terminal.png)
set -uo pipefail
starts="$1"
shift
work="$(mktemp -d "${TMPDIR:-/tmp}/kyr-x-reset.XXXXXX")"
trap 'rm -rf "$work"' EXIT
declare -A failed=()
for game in "$@"; do failed[$game]=0; done
for ((i = 1; i <= starts; ++i)); do
  for game in "$@"; do
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
    (while :; do xprop -root _NET_ACTIVE_WINDOW >/dev/null 2>&1; done) &
    poller=$!
    # The output of the start before is gone before this one starts, not only once its shell runs.
    rm -f "$work/out" "$work/err"
    (cd "$(dirname "$game")" && SDL_AUDIODRIVER=dummy exec "$game") >"$work/out" 2>"$work/err" </dev/null &
    pid=$!
    # Up once the first frame has written the first level's trace; a failed start ends with 1.
    for _ in $(seq 200); do
      grep -q '^num_rooms: ' "$work/out" 2>/dev/null && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    rc=$?
    kill "$poller" 2>/dev/null
    wait "$poller" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    if [ "$rc" != 0 ]; then
      failed[$game]=$((failed[$game] + 1))
      echo "start $i, $game: exit $rc: $(head -c 200 "$work/err" | tr '\n' ' ')"
    fi
  done
done
for game in "$@"; do echo "$game: ${failed[$game]} of $starts starts failed"; done
