#!/usr/bin/env bash
# Start-ups that cannot succeed: a font sheet that is missing, empty, not a PNG, truncated, of the
# wrong size or not a file, and no display at all. Each ends the game with exit status 1 and one
# line on standard error that says what is wrong; SDL's dummy driver, asked for by name, still
# runs the game, which then ends with 0 on SIGTERM.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# run_in FOLDER [ENV...]: runs the game from FOLDER (at most 20 s) with the environment changes
# given, its stdout and stderr in FOLDER/stdout.txt and FOLDER/stderr.txt; prints its exit code.
run_in() {
  local folder="$1"
  shift
  (
    cd "$folder" || exit 127
    export SDL_AUDIODRIVER=dummy
    unset SDL_VIDEODRIVER
    exec env "$@" timeout 20 "$E2E_GAME"
  ) >"$folder/stdout.txt" 2>"$folder/stderr.txt" </dev/null
  echo $?
}

# expect_failure NAME REGEX [ENV...]: the game run from $E2E_WORK/NAME ends with 1 and writes
# exactly one line on stderr, which matches REGEX.
expect_failure() {
  local name="$1" regex="$2"
  shift 2
  local rc lines
  rc="$(run_in "$E2E_WORK/$name" "$@")"
  [ "$rc" = 1 ] || fail "$name: exit status $rc, expected 1 (stderr: $(head -c 300 "$E2E_WORK/$name/stderr.txt"))"
  lines="$(wc -l <"$E2E_WORK/$name/stderr.txt")"
  [ "$lines" = 1 ] || fail "$name: $lines lines on stderr, expected one: $(cat "$E2E_WORK/$name/stderr.txt")"
  grep -E -q -- "$regex" "$E2E_WORK/$name/stderr.txt" ||
    fail "$name: stderr \"$(cat "$E2E_WORK/$name/stderr.txt")\" does not match /$regex/"
  e2e_log "$name: $(cat "$E2E_WORK/$name/stderr.txt")"
}

sheet="$E2E_BUILD_DIR/terminal.png"
for name in missing empty not_png truncated wrong_size folder; do mkdir -p "$E2E_WORK/$name"; done
: >"$E2E_WORK/empty/terminal.png"
echo "not a font sheet" >"$E2E_WORK/not_png/terminal.png"
head -c "$(($(stat -c %s "$sheet") / 2))" "$sheet" >"$E2E_WORK/truncated/terminal.png"
convert -size 64x64 xc:black "PNG24:$E2E_WORK/wrong_size/terminal.png"
mkdir -p "$E2E_WORK/folder/terminal.png"

start_xvfb  # a display for the window, so that only the font sheet is wrong
remedy='`bash scripts/play.sh` builds it'
expect_failure missing "^kyr: cannot start: the font sheet terminal\.png is missing from .*$remedy"
expect_failure empty "^kyr: cannot start: the font sheet terminal\.png is empty;.*$remedy"
expect_failure not_png "^kyr: cannot start: the font sheet terminal\.png is not a PNG image;.*$remedy"
expect_failure truncated "^kyr: cannot start: the font sheet terminal\.png is truncated or damaged;.*$remedy"
expect_failure wrong_size "^kyr: cannot start: the font sheet terminal\.png is 64 x 64 pixels, not the 128 x 2048 sheet.*$remedy"
expect_failure folder "^kyr: cannot start: the font sheet terminal\.png is not a file;.*$remedy"
if [ "$(id -u)" != 0 ]; then  # root reads a file whatever its mode
  mkdir -p "$E2E_WORK/unreadable"
  cp "$sheet" "$E2E_WORK/unreadable/terminal.png"
  chmod 000 "$E2E_WORK/unreadable/terminal.png"
  expect_failure unreadable "^kyr: cannot start: the font sheet terminal\.png cannot be read \(Permission denied\)"
fi

# No display: SDL would open the window on its offscreen driver, which shows nothing. An empty
# runtime folder keeps the Wayland probe from writing a line of its own.
mkdir -p "$E2E_WORK/no_display" "$E2E_WORK/runtime"
chmod 700 "$E2E_WORK/runtime"
cp "$sheet" "$E2E_WORK/no_display/terminal.png"
expect_failure no_display "^kyr: cannot start: no display was found: the window opened on SDL's offscreen driver.*DISPLAY" \
  -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$E2E_WORK/runtime"

# No display, and the X driver asked for by name: libtcod cannot open the window at all.
expect_failure no_display "^kyr: cannot start: no display was found to open the window on;.*DISPLAY" \
  -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$E2E_WORK/runtime" SDL_VIDEODRIVER=x11

# The dummy driver, asked for, is no failure: the game runs until SIGTERM ends it with 0.
(
  cd "$E2E_BUILD_DIR" || exit 127
  exec env -u DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$E2E_GAME"
) >"$E2E_WORK/dummy_stdout.txt" 2>"$E2E_WORK/dummy_stderr.txt" </dev/null &
E2E_GAME_PID=$!
sleep 2
game_running || fail "the game ended on the dummy driver: $(cat "$E2E_WORK/dummy_stderr.txt")"
kill -TERM "$E2E_GAME_PID"
wait_exit 0
[ ! -s "$E2E_WORK/dummy_stderr.txt" ] || fail "the dummy driver run wrote on stderr: $(cat "$E2E_WORK/dummy_stderr.txt")"
pass
