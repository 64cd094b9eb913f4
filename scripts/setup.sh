#!/usr/bin/env bash
# Installs what the build, the game and the tests need on Debian 12 (as root, or through sudo).
set -euo pipefail
packages=(build-essential cmake pkg-config clang-format libtcod-dev libsdl2-dev libx11-dev libgtest-dev libbenchmark-dev
  console-data xvfb xauth xdotool x11-utils imagemagick)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi
