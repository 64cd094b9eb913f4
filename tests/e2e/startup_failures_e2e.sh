#!/usr/bin/env bash
# Start-ups that cannot succeed: a font sheet that is missing, empty, not a PNG, truncated, not of
# 16 x 256 equal cells, not a file or unreadable, of cells whose window is larger than the screen
# or than the part of it a panel leaves, and no display that can be reached. Each ends the game
# with exit status 1 and one line on standard error that says what is wrong, written after the
# trace; a sheet of larger cells whose window fits the screen, and SDL's dummy driver asked for by
# name, still run the game.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/combat_lib.sh"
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
mkdir -p "$E2E_WORK/wrong_width" "$E2E_WORK/wrong_height"
convert -size 120x2048 xc:black "PNG24:$E2E_WORK/wrong_width/terminal.png"
convert -size 128x2040 xc:black "PNG24:$E2E_WORK/wrong_height/terminal.png"
mkdir -p "$E2E_WORK/folder/terminal.png"

# A display for the window, so that only the font sheet is wrong; a screen that holds the whole
# window of 16-pixel cells, which can be read only where it is on the screen.
E2E_SCREEN=2560x1600x24 start_xvfb
remedy='`bash scripts/play.sh` builds it'
expect_failure missing "^kyr: cannot start: the font sheet terminal\.png is missing from .*$remedy"
expect_failure empty "^kyr: cannot start: the font sheet terminal\.png is empty;.*$remedy"
expect_failure not_png "^kyr: cannot start: the font sheet terminal\.png is not a PNG image;.*$remedy"
expect_failure truncated "^kyr: cannot start: the font sheet terminal\.png is truncated or damaged;.*$remedy"
expect_failure wrong_size "^kyr: cannot start: the font sheet terminal\.png is 64 x 64 pixels; it must hold 16 x 256 equal cells.*$remedy"
expect_failure wrong_width "^kyr: cannot start: the font sheet terminal\.png is 120 x 2048 pixels; it must hold 16 x 256 equal cells"
expect_failure wrong_height "^kyr: cannot start: the font sheet terminal\.png is 128 x 2040 pixels; it must hold 16 x 256 equal cells"
expect_failure folder "^kyr: cannot start: the font sheet terminal\.png is not a file;.*$remedy"
# A sheet its user may not read: root reads a file whatever its mode, so as root the game runs as
# nobody, a copy of it in a folder open to all.
mkdir -p "$E2E_WORK/unreadable"
chmod 755 "$E2E_WORK" "$E2E_WORK/unreadable"
cp "$E2E_GAME" "$E2E_WORK/unreadable/"
cp "$sheet" "$E2E_WORK/unreadable/terminal.png"
chmod 000 "$E2E_WORK/unreadable/terminal.png"
as_a_user=()
[ "$(id -u)" != 0 ] || as_a_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
E2E_GAME="$E2E_WORK/unreadable/$(basename "$E2E_GAME")" expect_failure unreadable \
  "^kyr: cannot start: the font sheet terminal\.png cannot be read \(Permission denied\)" "${as_a_user[@]}"

# No display: found out before SDL starts, whose probing would write lines of its own (libwayland's
# "XDG_RUNTIME_DIR is invalid or not set" among them). The line comes last, after the first level's
# trace: under 2>&1 it is the last line, not the first.
mkdir -p "$E2E_WORK/no_display" "$E2E_WORK/runtime"
chmod 700 "$E2E_WORK/runtime"
cp "$sheet" "$E2E_WORK/no_display/terminal.png"
no_display_line="^kyr: cannot start: no display was found to open the window on;.*DISPLAY"
expect_failure no_display "$no_display_line" -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR
rc="$(
  cd "$E2E_WORK/no_display" &&
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
      timeout 20 "$E2E_GAME" >both.txt 2>&1 </dev/null
  echo $?
)"
[ "$rc" = 1 ] || fail "no display, 2>&1: exit status $rc, expected 1"
grep -q '^num_rooms: 0$' "$E2E_WORK/no_display/both.txt" || fail "no display, 2>&1: the first level's trace is missing"
tail -n 1 "$E2E_WORK/no_display/both.txt" | grep -E -q -- "$no_display_line" ||
  fail "no display, 2>&1: the last line is \"$(tail -n 1 "$E2E_WORK/no_display/both.txt")\", not the game's"
[ "$(grep -c 'cannot start' "$E2E_WORK/no_display/both.txt")" = 1 ] || fail "no display, 2>&1: the line is there twice"

# A display named that nobody serves, or a driver asked for that can't open: found out before SDL
# starts too, and the one line names the display or the driver. An empty runtime folder holds no
# Wayland compositor.
expect_failure no_display "^kyr: cannot start: the X display :9999 could not be reached;.*DISPLAY" \
  -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DISPLAY=:9999
expect_failure no_display "^kyr: cannot start: the X display :9999 could not be reached, and the Wayland display wayland-0 could not be reached;.*DISPLAY" \
  -u WAYLAND_DISPLAY DISPLAY=:9999 XDG_RUNTIME_DIR="$E2E_WORK/runtime"
expect_failure no_display "^kyr: cannot start: the Wayland display wayland-9 could not be reached;.*DISPLAY" \
  -u DISPLAY WAYLAND_DISPLAY=wayland-9 XDG_RUNTIME_DIR="$E2E_WORK/runtime"
expect_failure no_display "^kyr: cannot start: SDL_VIDEODRIVER=x11: DISPLAY names no X display;.*DISPLAY" \
  -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$E2E_WORK/runtime" SDL_VIDEODRIVER=x11
expect_failure no_display "^kyr: cannot start: SDL_VIDEODRIVER=bogus: SDL has no video driver named \"bogus\";" \
  XDG_RUNTIME_DIR="$E2E_WORK/runtime" SDL_VIDEODRIVER=bogus

# Sheets of larger cells in the same layout, on the 2560 x 1600 screen: 32-pixel cells make a
# window of 4096 x 2912 pixels, larger than the screen, and are refused with both sizes; 16-pixel
# cells make one of 2048 x 1456, which fits: the game opens its window with it, plays and ends
# with 0 on a close.
mkdir -p "$E2E_WORK/huge_cells" "$E2E_WORK/big_cells"
convert "$sheet" -filter point -resize 400% "PNG24:$E2E_WORK/huge_cells/terminal.png"
[ "$(image_size "$E2E_WORK/huge_cells/terminal.png")" = 512x8192 ] || fail "the 32-pixel sheet is $(image_size "$E2E_WORK/huge_cells/terminal.png")"
expect_failure huge_cells "^kyr: cannot start: the font sheet terminal\.png has 32 x 32 pixel cells, which make a window of 4096 x 2912 pixels, larger than the 2560 x 1600 pixels of the display"
cp "$E2E_GAME" "$E2E_WORK/big_cells/"
convert "$sheet" -filter point -resize 200% "PNG24:$E2E_WORK/big_cells/terminal.png"
[ "$(image_size "$E2E_WORK/big_cells/terminal.png")" = 256x4096 ] || fail "the 16-pixel sheet is $(image_size "$E2E_WORK/big_cells/terminal.png")"

# The display's usable part: a panel that leaves 2560 x 1400 pixels of the screen to windows (a
# desktop's _NET_WORKAREA). The window of 16-pixel cells, 1456 pixels tall, would run under it, and
# so would that of 8 x 16-pixel cells, larger only in height: both are refused with the usable size.
mkdir -p "$E2E_WORK/tall_cells"
convert "$sheet" -filter point -resize 100%x200% "PNG24:$E2E_WORK/tall_cells/terminal.png"
[ "$(image_size "$E2E_WORK/tall_cells/terminal.png")" = 128x4096 ] || fail "the 8 x 16-pixel sheet is $(image_size "$E2E_WORK/tall_cells/terminal.png")"
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA 0,200,2560,1400 || fail "cannot set the work area"
expect_failure big_cells "^kyr: cannot start: the font sheet terminal\.png has 16 x 16 pixel cells, which make a window of 2048 x 1456 pixels, larger than the 2560 x 1400 pixels of the display"
expect_failure tall_cells "^kyr: cannot start: the font sheet terminal\.png has 8 x 16 pixel cells, which make a window of 1024 x 1456 pixels, larger than the 2560 x 1400 pixels of the display"
xprop -root -remove _NET_WORKAREA || fail "cannot remove the work area"
E2E_BUILD_DIR="$E2E_WORK/big_cells" E2E_GAME="$E2E_WORK/big_cells/$(basename "$E2E_GAME")" start_game
E2E_CELL=16 wait_title_menu
send_keys Down Return
E2E_CELL=16 wait_until "play in the window of 16-pixel cells" in_play
geometry="$(xdotool getwindowgeometry "$E2E_WINDOW" | awk '/Geometry:/ { print $2 }')"
[ "$geometry" = 2048x1456 ] || fail "the window of 16-pixel cells is $geometry, not 2048x1456"
close_window
wait_exit 0
[ ! -s "$E2E_WORK/stderr.txt" ] || fail "the 16-pixel sheet run wrote on stderr: $(cat "$E2E_WORK/stderr.txt")"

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
