#!/usr/bin/env bash
# Installs what is missing, builds the game, the tests and the benchmarks, and runs every test
# (unit tests headless, the end-to-end tests under Xvfb).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYR_TESTS=ON -DKYR_BENCHMARKS=ON
cmake --build "$root/build" -j"$(nproc)"
cd "$root/build"
# Unit tests in parallel; then the end-to-end scenarios one at a time, since they drive real
# windows at the game's frame rate and read the screen by timing. A scenario that fails is run once
# more (its output is kept in the log), so a machine that stalls for a moment does not fail CI.
ctest --output-on-failure -j"$(nproc)" -LE e2e
ctest --output-on-failure -L e2e --repeat until-pass:2
