#!/usr/bin/env bash
# Installs what is missing, builds the game, the tests and the benchmarks, and runs every test
# (unit tests headless, the end-to-end tests under Xvfb).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYR_TESTS=ON -DKYR_BENCHMARKS=ON
cmake --build "$root/build" -j"$(nproc)"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)"
