#!/usr/bin/env bash
# Installs what is missing, checks the code style, builds the game, the tests and the benchmarks,
# and runs every test (unit tests headless, the end-to-end tests under Xvfb, then the unit tests,
# the random-input soak and the game in a window in a sanitizer build). Says how long each stage
# took at the end, or where it stopped.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

stage_times=()
running_stage=""
# stage NAME COMMAND...: runs one stage of the script and notes its time.
stage() {
  local start=$SECONDS
  running_stage="$1"
  shift
  "$@"
  stage_times+=("$running_stage $((SECONDS - start)) s")
  running_stage=""
}
print_stage_times() {
  local IFS=,
  echo "Stage times:${stage_times[*]/#/ }${running_stage:+; stopped in $running_stage}"
}
trap print_stage_times EXIT

# The code style, as .clang-format sets it: every C++ file of the game, its tests, benchmarks and
# tools.
check_style() {
  (cd "$root" && find bench chargen display platform play tests tools world -name '*.cpp' -o -name '*.h' |
    sort | xargs clang-format --dry-run --Werror)
}

# configure_and_build FOLDER CMAKE_OPTIONS...: configures and builds into FOLDER.
configure_and_build() {
  local folder="$1"
  shift
  cmake -S "$root" -B "$folder" "$@"
  cmake --build "$folder" -j"$(nproc)"
}

# run_in FOLDER COMMAND...: runs the command in that folder.
run_in() {
  local folder="$1"
  shift
  (cd "$folder" && "$@")
}

stage setup bash "$root/scripts/setup.sh"
stage style check_style
stage build configure_and_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYR_TESTS=ON -DKYR_BENCHMARKS=ON
# Unit tests in parallel; then the end-to-end scenarios, in parallel too: each has an X server of
# its own, those that play do so on known levels, and they wait for what the window or the trace
# shows, not for a time. Every time limit of the suite is a hang detector, far above what a test
# takes on a quiet machine (tests/CMakeLists.txt), so that a busy machine makes a stage slower, not
# wrong. A test that fails fails the stage: none is run a second time.
stage unit run_in "$root/build" ctest --output-on-failure -j"$(nproc)" -LE 'e2e|soak'
stage e2e run_in "$root/build" ctest --output-on-failure -j"$(nproc)" -L e2e

# The game, its library and the tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build folder of their own: the unit tests, the soak and the game in a window. A report ends
# its test program, and the first failing test stops the stage. Other libraries' leaks are
# suppressed by name in tools/sanitizer/lsan_suppressions.txt, which the build compiles in.
stage sanitizer-build configure_and_build "$root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYR_SANITIZE=ON \
  -DKYR_TESTS=ON -DKYR_BENCHMARKS=OFF
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
stage sanitizer-tests run_in "$root/build-sanitize" ctest --output-on-failure -j"$(nproc)" -LE e2e --stop-on-failure
