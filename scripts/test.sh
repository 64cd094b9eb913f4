#!/usr/bin/env bash
# Installs what is missing, checks the code style, builds the game, the tests and the benchmarks,
# and runs every test (unit tests headless, the end-to-end tests under Xvfb, then the unit tests and
# the random-input soak in a sanitizer build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
# The code style first, as .clang-format sets it: every C++ file of the game, its tests, benchmarks
# and tools.
(cd "$root" && find bench chargen display platform play tests tools world -name '*.cpp' -o -name '*.h' |
  sort | xargs clang-format --dry-run --Werror)
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYR_TESTS=ON -DKYR_BENCHMARKS=ON
cmake --build "$root/build" -j"$(nproc)"
cd "$root/build"
# Unit tests in parallel; then the end-to-end scenarios, in parallel too: each has an X server of
# its own, those that play do so on known levels, and they wait for what the window or the trace
# shows, not for a time, so that a busy machine makes the stage slower, not wrong. A scenario that
# fails fails the stage: none is run a second time.
ctest --output-on-failure -j"$(nproc)" -LE 'e2e|soak'
ctest --output-on-failure -j"$(nproc)" -L e2e

# The game, its library and the tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build folder of their own: the unit tests and the soak. A report ends its test program, and
# the first failing test stops the stage.
SECONDS=0
cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYR_SANITIZE=ON \
  -DKYR_TESTS=ON -DKYR_BENCHMARKS=OFF
cmake --build "$root/build-sanitize" -j"$(nproc)"
cd "$root/build-sanitize"
ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j"$(nproc)" -LE e2e --stop-on-failure
echo "Sanitizer stage: ${SECONDS} s"
