#!/usr/bin/env bash
# What an idle game costs in a window, under an Xvfb server of its own: the CPU the game uses on its
# title menu, on its creation screen and in normal play, beside a bare libtcod loop (kyr_bare_loop)
# that opens the same window with the same setting and flushes at the same 20 frames per second; then
# libtcod's flush into the Xvfb window (the benchmarks' flush cases, run in that window).
#
#   bash bench/idle_cpu.sh [BUILD_DIR]     # default build/; needs -DKYR_BENCHMARKS=ON and the tests
#
# Figures are cores (CPU seconds a second, all threads of the process), min / median / max over
# IDLE_REPEATS intervals (default 5) of IDLE_SECONDS each (default 5), after 2 s to settle; the X
# server's share is shown beside each. Set SDL_FRAMEBUFFER_ACCELERATION=1 to measure with SDL's
# OpenGL framebuffer emulation that the game turns off by default.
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
game="$E2E_GAME"
ticks_per_second="$(getconf CLK_TCK)"

# cpu_ticks PID: clock ticks of user and system time the process has used so far, all threads.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# min_median_max: reads numbers, one a line; prints "min / median / max".
min_median_max() {
  sort -g | awk '{ v[NR] = $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%.3f / %.3f / %.3f", v[1], m, v[NR] }'
}

# measure LABEL: the running program's and the X server's cores over the intervals; prints one row and
# keeps the program's median in MEDIAN.
measure() {
  local i t0 t1 g0 g1 x0 x1 game_cores="" x_cores=""
  settle 2
  for i in $(seq "$repeats"); do
    t0="$(date +%s.%N)"; g0="$(cpu_ticks "$E2E_GAME_PID")"; x0="$(cpu_ticks "$E2E_XVFB_PID")"
    sleep "$seconds"
    t1="$(date +%s.%N)"; g1="$(cpu_ticks "$E2E_GAME_PID")"; x1="$(cpu_ticks "$E2E_XVFB_PID")"
    game_cores+="$(awk -v a="$g0" -v b="$g1" -v s="$t0" -v e="$t1" -v t="$ticks_per_second" \
      'BEGIN { print (b - a) / t / (e - s) }')"$'\n'
    x_cores+="$(awk -v a="$x0" -v b="$x1" -v s="$t0" -v e="$t1" -v t="$ticks_per_second" \
      'BEGIN { print (b - a) / t / (e - s) }')"$'\n'
  done
  MEDIAN="$(printf '%s' "$game_cores" | min_median_max | awk '{ print $3 }')"
  printf '%-18s %s   X server %s   peak memory %s\n' "$1" "$(printf '%s' "$game_cores" | min_median_max)" \
    "$(printf '%s' "$x_cores" | min_median_max)" "$(awk '/^VmHWM/ { print $2 " " $3 }' "/proc/$E2E_GAME_PID/status")"
}

# stop: closes the window and waits for the program to end.
stop() {
  close_window
  wait_exit 0
}

# to_normal_mode: a first frame with a monster in view starts combat turns; 'r' regenerates the level
# (the prompts take any key) until the frame shows "Mode-N".
to_normal_mode() {
  local i
  for i in $(seq 40); do
    [ "$(screen_text "$(screenshot mode.png)" 122 0 6)" = "Mode-N" ] && return 0
    send_keys r
    settle 2
  done
  fail "no level without a monster in view after 40 tries"
}

echo "Idle CPU under Xvfb, cores: min / median / max of $repeats intervals of $seconds s"
E2E_GAME="$build/bench/kyr_bare_loop"
start_game
measure "bare libtcod loop"
bare="$MEDIAN"
stop
E2E_GAME="$game"

start_game
measure "title menu"
title="$MEDIAN"
send_keys Return
measure "creation screen"
creation="$MEDIAN"
stop

start_game
send_keys Down Return
settle 1
to_normal_mode
measure "normal play"
play="$MEDIAN"
stop

awk -v b="$bare" -v t="$title" -v c="$creation" -v p="$play" 'BEGIN {
  printf "medians / bare loop: title menu %.2f, creation screen %.2f, normal play %.2f\n", t / b, c / b, p / b }'

echo
echo "libtcod's flush into the Xvfb window, microseconds: min / median / max of $repeats runs"
csv="$E2E_WORK/flush.csv"
(cd "$build" && SDL_VIDEODRIVER=x11 ./bench/kyr_bench --benchmark_filter='flush' \
  --benchmark_repetitions="$repeats" --benchmark_format=csv) >"$csv" || fail "kyr_bench failed"
# Rows of single runs: "name",iterations,real_time,cpu_time,time_unit,... (no aggregates).
for name in $(awk -F, 'NR > 1 && $1 !~ /_(mean|median|stddev|cv)"$/ { print $1 }' "$csv" | sort -u); do
  printf '%-30s %s\n' "${name//\"/}" "$(awk -F, -v n="$name" '$1 == n { print $3 }' "$csv" | min_median_max)"
done
pass
