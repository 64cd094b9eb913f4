#!/usr/bin/env bash
# What an idle game costs in a window, under an Xvfb server of its own: the CPU the game uses on its
# title menu, on its creation screen and in normal play (the ASCII view, the tile view, then both
# views with the whole map revealed), each measured in the same intervals as a bare libtcod loop
# (kyr_bare_loop) that runs beside it, opens the same window with the same setting and flushes at the
# same 20 frames per second; then libtcod's flush into the Xvfb window (the benchmarks' flush cases,
# run in that window).
#
#   bash bench/idle_cpu.sh [BUILD_DIR]     # default build/; needs -DKYR_BENCHMARKS=ON and the tests
#
# Figures are cores (CPU seconds a second, all threads of the process) and the game's ratio to the
# bare loop in the same interval, min / median / max over IDLE_REPEATS intervals (default 5) of
# IDLE_SECONDS each (default 5), after 2 s to settle. SDL_FRAMEBUFFER_ACCELERATION=1 measures both
# with SDL's OpenGL framebuffer emulation, which they turn off by default.
# shellcheck source-path=SCRIPTDIR
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)" || exit 2
seconds="${IDLE_SECONDS:-5}"
repeats="${IDLE_REPEATS:-5}"
for tool in "$build/kyr" "$build/bench/kyr_bare_loop" "$build/bench/kyr_bench" "$build/tests/e2e_close_window"; do
  [ -x "$tool" ] || { echo "$tool is missing: build with -DKYR_BENCHMARKS=ON -DKYR_TESTS=ON" >&2; exit 2; }
done
source "$root/tests/e2e/lib.sh"
e2e_init "$build/kyr" "$build/tests/e2e_close_window"
bare_pid=""
stop_bare() {
  if [ -n "$bare_pid" ] && kill -0 "$bare_pid" 2>/dev/null; then
    kill -TERM "$bare_pid" 2>/dev/null
    wait "$bare_pid" 2>/dev/null
  fi
}
trap 'stop_bare; e2e_cleanup' EXIT

# cpu_seconds PID: CPU time the process has used so far, all its threads, in seconds (the scheduler's
# nanosecond count, finer than the clock ticks of /proc/PID/stat).
cpu_seconds() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%.9f", ns / 1e9 }'; }

# min_median_max: reads numbers, one a line; prints "min / median / max".
min_median_max() {
  sort -g | awk '{ v[NR] = $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%.3f / %.3f / %.3f", v[1], m, v[NR] }'
}

# measure LABEL: the game's and the bare loop's cores over the same intervals; prints one row.
measure() {
  local _ t0 t1 g0 g1 b0 b1 rows=""
  settle 2
  for _ in $(seq "$repeats"); do
    t0="$(date +%s.%N)"; g0="$(cpu_seconds "$E2E_GAME_PID")"; b0="$(cpu_seconds "$bare_pid")"
    sleep "$seconds"
    t1="$(date +%s.%N)"; g1="$(cpu_seconds "$E2E_GAME_PID")"; b1="$(cpu_seconds "$bare_pid")"
    rows+="$(awk -v g0="$g0" -v g1="$g1" -v b0="$b0" -v b1="$b1" -v s="$t0" -v e="$t1" \
      'BEGIN { g = (g1 - g0) / (e - s); b = (b1 - b0) / (e - s); print g, b, (b > 0 ? g / b : 0) }')"$'\n'
  done
  printf '%-24s game %s   bare loop %s   ratio %s   game peak memory %s\n' "$1" \
    "$(printf '%s' "$rows" | awk '{ print $1 }' | min_median_max)" \
    "$(printf '%s' "$rows" | awk '{ print $2 }' | min_median_max)" \
    "$(printf '%s' "$rows" | awk '{ print $3 }' | min_median_max)" \
    "$(awk '/^VmHWM/ { print $2 " " $3 }' "/proc/$E2E_GAME_PID/status")"
}

# stop_game: closes the game's window and waits for it to end.
stop_game() {
  close_window
  wait_exit 0
}

# to_normal_mode: a first frame with a monster in view starts combat turns; 'r' regenerates the level
# (the prompts take any key) until the frame shows "Mode-N".
to_normal_mode() {
  local _
  for _ in $(seq 40); do
    [ "$(screen_text "$(screenshot mode.png)" 122 0 6)" = "Mode-N" ] && return 0
    send_keys r
    settle 2
  done
  fail "no level without a monster in view after 40 tries"
}

start_xvfb
(cd "$build" && exec ./bench/kyr_bare_loop) >"$E2E_WORK/bare_loop.txt" 2>&1 </dev/null &
bare_pid=$!
echo "Idle CPU under Xvfb, cores: min / median / max of $repeats intervals of $seconds s"
start_game
measure "title menu"
send_keys Return
measure "creation screen"
stop_game
start_game
send_keys Down Return
settle 1
to_normal_mode
xdotool mousemove --window "$E2E_WINDOW" 400 300  # the pointer on the map, off the view widget
measure "normal play"
# A click on widget cell (1, 0), the button held over a few frames, switches to the tile view.
xdotool mousemove --window "$E2E_WINDOW" 12 4 mousedown 1 sleep 0.3 mouseup 1 mousemove --window "$E2E_WINDOW" 400 300
settle 0.5
assert_pixel "$(screenshot tiles.png)" 8 0 255,0,0  # widget entry "2" on red: the tile view
measure "tile view"
# 'v' reveals the whole map: every map cell is drawn, in the tile view and then in the ASCII view.
send_keys v
settle 0.5
measure "tile view, map revealed"
xdotool mousemove --window "$E2E_WINDOW" 4 4 mousedown 1 sleep 0.3 mouseup 1 mousemove --window "$E2E_WINDOW" 400 300
settle 0.5
assert_pixel "$(screenshot ascii.png)" 0 0 255,0,0  # widget entry "1" on red: the ASCII view
measure "ASCII view, map revealed"
stop_game
kill -0 "$bare_pid" 2>/dev/null || fail "the bare loop ended early: $(tail -n 3 "$E2E_WORK/bare_loop.txt")"
stop_bare

echo
echo "libtcod's flush into the Xvfb window, microseconds: min / median / max of $repeats runs"
csv="$E2E_WORK/flush.csv"
(cd "$build" && SDL_VIDEODRIVER=x11 ./bench/kyr_bench --benchmark_filter='^BM_flush' \
  --benchmark_repetitions="$repeats" --benchmark_format=csv) >"$csv" || fail "kyr_bench failed"
# Rows of single runs: "name",iterations,real_time,cpu_time,time_unit,... (no aggregates).
awk -F, 'NR > 1 && $1 !~ /_(mean|median|stddev|cv)"$/ { print $1 }' "$csv" | sort -u | while read -r name; do
  printf '%-30s %s\n' "${name//\"/}" "$(awk -F, -v n="$name" '$1 == n { print $3 }' "$csv" | min_median_max)"
done
pass
