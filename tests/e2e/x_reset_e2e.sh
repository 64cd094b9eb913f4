#!/usr/bin/env bash
# The game as the first and only client of an X server that resets when its last client leaves, as
# Xvfb, xvfb-run and a bare Xorg under xinit do: from its first connection until its window is up
# it holds at least one, so the server never resets under it. Xvfb's audit log shows every client
# that connects and leaves; the game's clients must never fall to none before it exits, with the
# default sheet and with one of 16-pixel cells (whose window's size is asked of the display). No
# harness client connects until the game has drawn its first frame.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# start_resetting_xvfb: a fresh X server of 2560 x 1600 that resets when its last client leaves and
# logs each client's connection and disconnection; no client of the harness connects to it.
start_resetting_xvfb() { E2E_HOLD_DISPLAY=0 E2E_XVFB_ARGS="-audit 4" E2E_SCREEN=2560x1600x24 start_xvfb; }

# stop_xvfb: ends the scenario's X server.
stop_xvfb() {
  kill -TERM "$E2E_XVFB_PID" 2>/dev/null
  wait "$E2E_XVFB_PID" 2>/dev/null
  E2E_XVFB_PID=""
}

# game_clients_fall_to_none PID: the audit log's connections of process PID, in order; prints how
# many times they fell to none before the process's last one left.
game_clients_fall_to_none() {
  awk -v pid="$1" '
    / connected from / { client = $0; sub(/.*client /, "", client); sub(/ .*/, "", client)
                         if ($0 ~ "pid=" pid " ") { ours[client] = 1; open_clients++; events++ } }
    / disconnected$/   { client = $0; sub(/.*client /, "", client); sub(/ .*/, "", client)
                         if (client in ours) { delete ours[client]; open_clients--; events++
                                               if (open_clients == 0) falls++ } }
    END { print (falls > 0 ? falls - 1 : 0) }' "$E2E_WORK/xvfb.log"
}

mkdir -p "$E2E_WORK/big_cells"
cp "$E2E_GAME" "$E2E_WORK/big_cells/"
convert "$E2E_SHEET" -filter point -resize 200% "PNG24:$E2E_WORK/big_cells/terminal.png"

for sheet in default big_cells; do
  build_dir="$E2E_BUILD_DIR"
  [ "$sheet" = default ] || build_dir="$E2E_WORK/$sheet"
  start_resetting_xvfb
  E2E_BUILD_DIR="$build_dir" E2E_GAME="$build_dir/$(basename "$E2E_GAME")" launch_game
  # The first frame's flush writes the first level's trace: the window is up by then.
  wait_stdout_count '^num_rooms: ' 1
  wait_for_window
  cell=8
  [ "$sheet" = default ] || cell=16
  E2E_CELL=$cell wait_title_menu
  game_pid="$E2E_GAME_PID"
  close_window
  wait_exit 0
  falls="$(game_clients_fall_to_none "$game_pid")"
  e2e_log "$sheet sheet: the game's X clients: $(grep -c "pid=$game_pid " "$E2E_WORK/xvfb.log") connections, fell to none $falls times before its exit"
  [ "$falls" = 0 ] ||
    fail "$sheet sheet: the game's X clients fell to none $falls times before it exited: the server reset under it"
  [ ! -s "$E2E_WORK/stderr.txt" ] || fail "$sheet sheet: stderr: $(head -c 300 "$E2E_WORK/stderr.txt")"
  mv "$E2E_WORK/xvfb.log" "$E2E_WORK/xvfb.$sheet.log"
  stop_xvfb
done
pass
