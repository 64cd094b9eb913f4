#!/usr/bin/env bash
# Installs what is missing, builds the game and its font sheet, and runs it from the build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKYR_TESTS=OFF
cmake --build "$root/build" -j"$(nproc)" --target kyr
cd "$root/build"   # the game loads terminal.png from its working folder
exec ./kyr
