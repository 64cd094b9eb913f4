# End-to-end test library: runs the real game binary in its own Xvfb server, drives it with real X
# key events, takes screenshots, closes its window as a window manager would, and checks its
# standard output and exit code. Every wait is bounded; a scenario that goes wrong fails, never hangs.
#
# A scenario script (tests/e2e/NAME_e2e.sh, registered with ctest automatically) looks like:
#
#   #!/usr/bin/env bash
#   # shellcheck source-path=SCRIPTDIR
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$@"                      # from ctest: GAME_BINARY CLOSE_TOOL PIXELS_TOOL SEEDED_GAME
#   E2E_SEED=462                       # (optional) the seeded game, on the levels of that seed
#   start_game                         # Xvfb, the game in its build folder, its window found
#   wait_title_menu                    # the title menu drawn
#   send_keys Down Return              # xdotool key names: Up Down Left Right Return space q x ...
#   wait_window_text 122 0 Mode-N      # waits until cell (122, 0) on shows the text
#   shot=$(screenshot menu.png)        # PNG of the game window in the scenario's work folder
#   assert_image_size "$shot" 1024 728
#   close_window                       # WM_DELETE_WINDOW: the game sees its window closed
#   wait_exit 0                        # exit code expected, within E2E_EXIT_TIMEOUT seconds
#   assert_stdout_has '^num_rooms: '   # extended regular expression on a line of the game's stdout
#   pass
#
# The game writes its stdout at each frame, so a scenario can follow it while the game runs. A
# scenario waits for what the screen or the trace shows (wait_until and the waits built on it), not
# for a time: the keys of the title menu, the creation screen and normal mode queue up and are taken
# in order, but a combat prompt drops the keys typed before it is up.
# Variables a scenario can read: E2E_WORK (its work folder: stdout.txt, stderr.txt, screenshots),
# E2E_WINDOW (the game window's id), E2E_GAME_PID, E2E_BUILD_DIR, DISPLAY. E2E_CELL (default 8) is
# the size in pixels of the window's cells, for the reads of its text.
# Settings (environment): E2E_SEED, when set, runs the seeded game (kyr's entry with the generator
# seeded from it: the same levels and rolls on every run) in place of kyr; E2E_EXIT_TIMEOUT (seconds,
# default 15); E2E_WAIT_TIMEOUT (seconds, default 30) bounds each wait_until; E2E_KEEP=1 keeps the
# work folder of a passing run (a failing run always keeps it and prints where it is); E2E_DISPLAY
# the X display to start the server on (default: the first free one), E2E_SCREEN its screen
# (default 1280x1024x24: width, height and depth), E2E_XVFB_ARGS more arguments for Xvfb (split at
# spaces, such as "-audit 4"; the server's output goes to $E2E_WORK/xvfb.log).
# The X server resets, as Xvfb does by default, whenever its last client leaves. As a desktop's
# window manager would, the harness holds one connection of its own (hold_display, built with the
# tests) from the moment the server accepts clients to the scenario's end, so that its helpers'
# short connections leave no server without clients. E2E_HOLD_DISPLAY=0 opens no such connection:
# the first client the scenario starts is the server's first, and when the last one leaves the
# server resets.

set -uo pipefail

E2E_NAME="$(basename "${BASH_SOURCE[1]:-$0}" .sh)"
E2E_WORK=""
E2E_XVFB_PID=""
E2E_HOLD_PID=""
E2E_GAME_PID=""
E2E_GAME_RC=""
E2E_WINDOW=""
E2E_PASSED=0
E2E_SHELL_PID=$$
E2E_FAIL_FILE="$(mktemp "${TMPDIR:-/tmp}/kyr-fail.XXXXXX")"
trap 'fail "$(head -n 1 "$E2E_FAIL_FILE")"' USR1

# Prints a message on stderr prefixed with the scenario's name.
e2e_log() { echo "[$E2E_NAME] $*" >&2; }

# Fails the scenario: prints why, the tail of the game's output, and exits 1 (cleanup runs on exit).
# Called in a subshell (a command substitution such as shot="$(screenshot a.png)", a pipeline), it
# hands its reason to the scenario's own shell, which fails at once with it.
fail() {
  if [ "$BASHPID" != "$E2E_SHELL_PID" ]; then
    printf '%s\n' "$*" >>"$E2E_FAIL_FILE"
    kill -USR1 "$E2E_SHELL_PID"
    exit 1
  fi
  e2e_log "FAIL: $*"
  if [ -n "$E2E_WORK" ] && [ -s "$E2E_WORK/stdout.txt" ]; then
    e2e_log "last lines of the game's stdout:"
    tail -n 15 "$E2E_WORK/stdout.txt" >&2
  fi
  if [ -n "$E2E_WORK" ] && [ -s "$E2E_WORK/stderr.txt" ]; then
    e2e_log "last lines of the game's stderr:"
    tail -n 15 "$E2E_WORK/stderr.txt" >&2
  fi
  exit 1
}

# Ends the scenario as passed, once the harness's connection to the X server, if it holds one,
# is still open: had it closed, the server could have reset under the scenario.
pass() {
  if [ -n "$E2E_HOLD_PID" ] && ! our_child "$E2E_HOLD_PID"; then
    wait "$E2E_HOLD_PID"
    local status=$?
    E2E_HOLD_PID=""
    fail "the harness's connection to the X server ended during the scenario, status $status: $(cat "$E2E_WORK/hold_display.log")"
  fi
  E2E_PASSED=1
  e2e_log "PASS"
  exit 0
}

# Stops what the scenario started (by process id: the game, the harness's X connection, the X
# server and the helpers listed in E2E_HELPER_PIDS) and removes the work folder of a passing run.
# Only the scenario's own shell cleans up: a subshell that a signal reaches before it has dropped
# the traps it was forked with would otherwise stop the scenario's X server under it.
E2E_HELPER_PIDS=""
e2e_cleanup() {
  [ "$BASHPID" = "$E2E_SHELL_PID" ] || return 0
  local pid
  for pid in $E2E_HELPER_PIDS; do
    our_child "$pid" && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  if our_child "$E2E_GAME_PID"; then
    kill -KILL "$E2E_GAME_PID" 2>/dev/null
    wait "$E2E_GAME_PID" 2>/dev/null
  fi
  if our_child "$E2E_HOLD_PID"; then
    kill -TERM "$E2E_HOLD_PID" 2>/dev/null
    wait "$E2E_HOLD_PID" 2>/dev/null
  fi
  if our_child "$E2E_XVFB_PID"; then
    kill -TERM "$E2E_XVFB_PID" 2>/dev/null
    wait "$E2E_XVFB_PID" 2>/dev/null
  fi
  rm -f "$E2E_FAIL_FILE"
  if [ -n "$E2E_WORK" ] && [ -d "$E2E_WORK" ]; then
    if [ "$E2E_PASSED" = 1 ] && [ "${E2E_KEEP:-0}" != 1 ]; then
      rm -rf "$E2E_WORK"
    else
      e2e_log "work folder kept: $E2E_WORK"
    fi
  fi
}

# e2e_init GAME_BINARY CLOSE_TOOL [PIXELS_TOOL [SEEDED_GAME]]
# Checks the arguments and the tools, makes the work folder and installs the cleanup.
# GAME_BINARY is the game in its build folder (which holds terminal.png); CLOSE_TOOL is the
# close_window helper built with the tests, PIXELS_TOOL the window_pixels one (by default the
# e2e_window_pixels beside CLOSE_TOOL), SEEDED_GAME the seeded game (by default the kyr_seeded
# beside GAME_BINARY). The hold_display helper is the e2e_hold_display beside CLOSE_TOOL.
e2e_init() {
  if [ $# -lt 2 ] || [ $# -gt 4 ]; then
    echo "usage: $0 GAME_BINARY CLOSE_TOOL [PIXELS_TOOL [SEEDED_GAME]]" >&2
    exit 2
  fi
  E2E_GAME="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
  E2E_CLOSE_TOOL="$2"
  E2E_PIXELS_TOOL="${3:-$(dirname "$2")/e2e_window_pixels}"
  E2E_SEEDED_GAME="${4:-$(dirname "$E2E_GAME")/kyr_seeded}"
  E2E_HOLD_TOOL="$(dirname "$2")/e2e_hold_display"
  E2E_BUILD_DIR="$(dirname "$E2E_GAME")"
  E2E_SHEET="$E2E_BUILD_DIR/terminal.png"
  trap e2e_cleanup EXIT
  trap 'fail "interrupted"' INT TERM
  [ -x "$E2E_GAME" ] || fail "game binary $E2E_GAME not found"
  [ -x "$E2E_CLOSE_TOOL" ] || fail "close tool $E2E_CLOSE_TOOL not found"
  [ -f "$E2E_BUILD_DIR/terminal.png" ] || fail "no terminal.png next to the game in $E2E_BUILD_DIR"
  local tool
  for tool in Xvfb xdotool import identify convert timeout; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (run scripts/setup.sh)"
  done
  E2E_WORK="$(mktemp -d "${TMPDIR:-/tmp}/kyr-$E2E_NAME.XXXXXX")" || fail "cannot make a work folder"
}

# start_xvfb: starts an X server on the first free display (or on E2E_DISPLAY, such as :171, when
# set), exports DISPLAY and, unless E2E_HOLD_DISPLAY=0, opens the harness's own connection to it
# before anything else connects. Called by start_game; a scenario calls it itself only to run
# something before the game.
start_xvfb() {
  local fd_file="$E2E_WORK/display"
  : >"$fd_file"
  # -displayfd makes the server pick a free display and write its number once it accepts clients.
  # shellcheck disable=SC2086
  Xvfb ${E2E_DISPLAY:-} -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x1024x24}" -nolisten tcp ${E2E_XVFB_ARGS:-} 3>"$fd_file" >"$E2E_WORK/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  local _
  for _ in $(seq 100); do
    [ -s "$fd_file" ] && break
    our_child "$E2E_XVFB_PID" || fail "Xvfb did not start: $(tail -n 3 "$E2E_WORK/xvfb.log")"
    sleep 0.1
  done
  local display
  display="$(tr -d '[:space:]' <"$fd_file")"
  [ -n "$display" ] || fail "Xvfb gave no display number within 10 s"
  export DISPLAY=":$display"
  [ "${E2E_HOLD_DISPLAY:-1}" = 0 ] || hold_display
}

# hold_display: opens the harness's connection to the X server of DISPLAY (E2E_HOLD_PID), which
# stays open until e2e_cleanup; returns once it is open.
hold_display() {
  [ -x "$E2E_HOLD_TOOL" ] || fail "hold tool $E2E_HOLD_TOOL not found"
  "$E2E_HOLD_TOOL" >"$E2E_WORK/hold_display.txt" 2>"$E2E_WORK/hold_display.log" </dev/null &
  E2E_HOLD_PID=$!
  local _
  for _ in $(seq 100); do
    grep -q -x connected "$E2E_WORK/hold_display.txt" && return
    our_child "$E2E_HOLD_PID" || fail "the harness could not connect to the X server: $(cat "$E2E_WORK/hold_display.log")"
    sleep 0.1
  done
  fail "the harness's connection to the X server was not open within 10 s"
}

# launch_game [REDIRECTIONS]: starts Xvfb (unless already running) and the game from its build
# folder (the seeded game with E2E_SEED when that is set), with its stdout in $E2E_WORK/stdout.txt
# (or E2E_STDOUT, a file or a pipe of the scenario's own) and stderr in $E2E_WORK/stderr.txt, and
# sets E2E_GAME_PID. REDIRECTIONS (eval'd, such as ">&-") apply to the game itself.
launch_game() {
  [ -n "$E2E_XVFB_PID" ] || start_xvfb
  local game=("$E2E_GAME")
  if [ -n "${E2E_SEED:-}" ]; then
    [ -x "$E2E_SEEDED_GAME" ] || fail "seeded game $E2E_SEEDED_GAME not found"
    : >"$E2E_WORK/key_waits"
    game=("$E2E_SEEDED_GAME" "$E2E_SEED" "$E2E_WORK/key_waits")
  fi
  (
    cd "$E2E_BUILD_DIR" || exit 127
    unset SDL_VIDEODRIVER
    export SDL_AUDIODRIVER=dummy
    eval "exec \"\${game[@]}\" ${1:-}"
  ) >"${E2E_STDOUT:-$E2E_WORK/stdout.txt}" 2>"$E2E_WORK/stderr.txt" </dev/null &
  E2E_GAME_PID=$!
}

# wait_for_window: waits (at most 20 s) for the launched game's visible window titled "Kyr", whose
# id goes to E2E_WINDOW, and gives it the keyboard.
wait_for_window() {
  local _
  for _ in $(seq 100); do
    E2E_WINDOW="$(xdotool search --onlyvisible --name '^Kyr$' 2>/dev/null | head -n 1)"
    [ -n "$E2E_WINDOW" ] && break
    if ! game_running; then
      wait "$E2E_GAME_PID" 2>/dev/null
      local rc=$?
      E2E_GAME_PID=""
      fail "the game ended with code $rc before its window appeared"
    fi
    sleep 0.2
  done
  [ -n "$E2E_WINDOW" ] || fail "no window titled Kyr appeared within 20 s"
  # No window manager gives the window the keyboard: do it here, so key events reach it.
  timeout 10 xdotool windowfocus --sync "$E2E_WINDOW" 2>/dev/null || fail "cannot focus the game window"
}

# start_game: launch_game, then wait_for_window.
start_game() {
  launch_game
  wait_for_window
}

# now_ms: the wall clock in milliseconds.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# our_child PID: process PID is a child of the scenario's shell that has not been waited for. The
# shell reaps an ended child at once, and its number is then free for any other process on the
# machine: a test of it alone (kill -0) could find, or signal, someone else's process.
our_child() {
  local stat
  [ -n "$1" ] && read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat="${stat##*) }" # after the command's name: the state, then the parent's process id
  stat="${stat#* }"
  [ "${stat%% *}" = "$E2E_SHELL_PID" ]
}

# game_running: true while the game process is alive.
game_running() { our_child "$E2E_GAME_PID"; }

# send_keys KEY...: presses and releases each key in turn (xdotool key names), as real key events
# into the focused game window, with a pause after each that lets the game take it on a frame.
send_keys() {
  game_running || fail "send_keys $*: the game is not running"
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key" || fail "xdotool could not send key $key"
    sleep "${E2E_KEY_PAUSE:-0.15}"
  done
}

# settle [SECONDS]: lets the game draw a few frames (default 0.5 s) before a screenshot.
settle() { sleep "${1:-0.5}"; }

# wait_until WHAT COMMAND...: runs COMMAND (a check) until it succeeds, again every 0.05 s, for at
# most E2E_WAIT_TIMEOUT seconds (default 30); fails, naming WHAT, when it never does, and at once
# when the game ends meanwhile.
wait_until() {
  local what="$1" limit="${E2E_WAIT_TIMEOUT:-30}" deadline
  shift
  deadline=$(($(now_ms) + limit * 1000))
  until "$@"; do
    game_running || fail "the game ended while waiting for $what"
    [ "$(now_ms)" -lt "$deadline" ] || fail "waited $limit s in vain for $what"
    sleep 0.05
  done
}

# window_shows COLUMN ROW TEXT: the game window shows TEXT from cell (COLUMN, ROW) on, now.
window_shows() { [ "$(window_text "$1" "$2" "${#3}")" = "$3" ]; }

# wait_window_text COLUMN ROW TEXT: waits until the game window shows TEXT from cell (COLUMN, ROW) on.
wait_window_text() { wait_until "\"$3\" at cell ($1, $2)" window_shows "$@"; }

# wait_title_menu: waits until the title menu is drawn.
wait_title_menu() { wait_window_text 20 30 "Generate new character"; }

# wait_stdout_count REGEX COUNT: waits until COUNT lines of the game's stdout match REGEX.
stdout_count_reaches() { [ "$(stdout_count "$1")" -ge "$2" ]; }
wait_stdout_count() { wait_until "$2 lines of stdout matching /$1/" stdout_count_reaches "$@"; }

# wait_key_wait: waits until the seeded game turns the loop of a blocking wait for a key after the
# call. Once a prompt is on the screen, that is the prompt's own wait, past the point where a combat
# prompt drops the keys typed before it: the next key sent reaches it. The shipped game does not
# tell; with it (the measurements), a pause of two frames, which covers that time on a machine not
# busy with other work.
key_wait_turns() { stat -c %s "$E2E_WORK/key_waits"; }
key_wait_turns_exceed() { [ "$(key_wait_turns)" -gt "$1" ]; }
wait_key_wait() {
  if [ -z "${E2E_SEED:-}" ]; then
    sleep 0.1
    return
  fi
  wait_until "the game's wait for a key" key_wait_turns_exceed "$(key_wait_turns)"
}

# screenshot NAME: saves the game window as $E2E_WORK/NAME (a PNG) and prints that path.
screenshot() {
  local path="$E2E_WORK/$1"
  game_running || fail "screenshot $1: the game is not running"
  timeout 10 import -window "$E2E_WINDOW" "$path" 2>>"$E2E_WORK/import.log" || fail "screenshot $1 failed"
  echo "$path"
}

# window_pixels X Y WIDTH HEIGHT: prints the colours of that rectangle of the game window's pixels,
# one "R,G,B" line each, as they are now: a look at a few cells for a fraction of a screenshot's cost.
window_pixels() {
  game_running || fail "window_pixels: the game is not running"
  [ -x "$E2E_PIXELS_TOOL" ] || fail "pixels tool $E2E_PIXELS_TOOL not found"
  timeout 10 "$E2E_PIXELS_TOOL" "$E2E_WINDOW" "$@" || fail "cannot read the pixels of the game window"
}

# image_size FILE: prints "WIDTHxHEIGHT".
image_size() { identify -format '%wx%h' "$1"; }

# assert_image_size FILE WIDTH HEIGHT
assert_image_size() {
  local size
  size="$(image_size "$1")" || fail "cannot read $1"
  [ "$size" = "$2x$3" ] || fail "$(basename "$1") is $size pixels, expected $2x$3"
}

# pixel_at FILE X Y: prints the pixel's colour as "R,G,B" (0..255).
pixel_at() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:-
}

# assert_pixel FILE X Y R,G,B: the pixel at (X, Y) has exactly that colour.
assert_pixel() {
  local got
  got="$(pixel_at "$1" "$2" "$3")" || fail "cannot read $1"
  [ "$got" = "$4" ] || fail "$(basename "$1") pixel ($2, $3) is $got, expected $4"
}

# screen_text FILE COLUMN ROW LENGTH [ROWS]: reads LENGTH cells of the 8 x 8 console grid of a
# screenshot, from cell (COLUMN, ROW) rightwards, as text, one line for each of ROWS rows (default 1)
# from ROW down: each cell is matched against the glyphs of codes 32 to 126 in the game's
# terminal.png, in any pair of colours (so highlighted and coloured text read too). A cell that shows
# no printable character reads as '?'.
screen_text() {
  local file="$1" column="$2" row="$3" length="$4" rows="${5:-1}"
  {
    sheet_glyphs
    convert "$file" -crop "$((length * 8))x$((rows * 8))+$((column * 8))+$((row * 8))" +repage txt:- | sed 's/^/C /'
  } | read_cells "$length" "$rows"
}

# window_text COLUMN ROW LENGTH [ROWS]: screen_text of the game window as it is now, read from its
# pixels without a screenshot: cheap enough to look again and again while waiting. A window of
# cells larger than 8 pixels (E2E_CELL, a multiple of 8) shows the glyphs scaled up: every
# (E2E_CELL / 8)th pixel of every such row is read.
window_text() {
  local column="$1" row="$2" length="$3" rows="${4:-1}" cell="${E2E_CELL:-8}" pixels
  pixels="$(window_pixels $((column * cell)) $((row * cell)) $((length * cell)) $((rows * cell)))" || return 1
  {
    sheet_glyphs
    awk -v width=$((length * cell)) -v step=$((cell / 8)) '
      { x = (NR - 1) % width; y = int((NR - 1) / width) }
      x % step == 0 && y % step == 0 { printf "C %d,%d: - %s\n", x / step, y / step, $0 }' <<<"$pixels"
  } | read_cells "$length" "$rows"
}

# sheet_glyphs: the glyphs of codes 32 to 126 of the game's terminal.png (the one beside the game
# e2e_init was given), as "S X,Y: - COLOUR" pixel lines for read_cells; made once per scenario.
sheet_glyphs() {
  local glyphs="$E2E_WORK/glyphs.txt"
  if [ ! -s "$glyphs" ]; then
    convert "$E2E_SHEET" -crop 8x760+0+256 +repage txt:- | sed 's/^/S /' >"$glyphs.part" &&
      mv "$glyphs.part" "$glyphs"
  fi
  cat "$glyphs"
}

# read_cells LENGTH ROWS: from the sheet's "S" pixel lines and a rectangle's "C X,Y: - COLOUR" pixel
# lines on stdin (ImageMagick's txt: format, or any colour text), prints the text the rectangle's
# cells show.
read_cells() {
  awk -v length_="$1" -v rows="$2" '
    $2 ~ /^#/ { next }
    {
      split($2, xy, /[,:]/)
      x = xy[1] + 0; y = xy[2] + 0
      if ($1 == "S") {
        code = 32 + int(y / 8)
        glyph[code] = glyph[code] ($4 == "#000000" ? "0" : "1")
      } else {
        colour[int(y / 8), int(x / 8), (y % 8) * 8 + x % 8] = $4
      }
    }
    END {
      for (code = 32; code <= 126; ++code) {
        inverse = glyph[code]
        gsub(/0/, "x", inverse); gsub(/1/, "0", inverse); gsub(/x/, "1", inverse)
        inverted[code] = inverse
      }
      for (r = 0; r < rows; ++r) {
        text = ""
        for (cell = 0; cell < length_; ++cell) {
          first = colour[r, cell, 0]; other = ""; bits = ""; ok = 1
          for (i = 0; i < 64; ++i) {
            c = colour[r, cell, i]
            if (c == first) { bits = bits "0"; continue }
            if (other == "") other = c
            if (c != other) ok = 0
            bits = bits "1"
          }
          ch = "?"
          if (ok) {
            for (code = 32; code <= 126 && ch == "?"; ++code) if (glyph[code] == bits) ch = sprintf("%c", code)
            for (code = 32; code <= 126 && ch == "?"; ++code) if (inverted[code] == bits) ch = sprintf("%c", code)
          }
          text = text ch
        }
        print text
      }
    }'
}

# assert_screen_text FILE COLUMN ROW TEXT: the screenshot shows TEXT from cell (COLUMN, ROW) on.
assert_screen_text() {
  local got
  got="$(screen_text "$1" "$2" "$3" "${#4}")"
  [ "$got" = "$4" ] || fail "$(basename "$1") cells ($2, $3)..: \"$got\", expected \"$4\""
}

# close_window: asks the game window to close with WM_DELETE_WINDOW, the message a window manager
# sends when the user clicks its close button (destroying the window instead would break the
# game's X connection and end it with an X error, not a close).
close_window() {
  game_running || fail "close_window: the game is not running"
  "$E2E_CLOSE_TOOL" "$E2E_WINDOW" || fail "could not send the close request to window $E2E_WINDOW"
}

# wait_exit EXPECTED_CODE [TIMEOUT_SECONDS]: waits for the game to end and checks its exit code.
# A game still running after the timeout (default E2E_EXIT_TIMEOUT or 15 s) is killed: a failure.
wait_exit() {
  local expected="$1" timeout="${2:-${E2E_EXIT_TIMEOUT:-15}}" waited=0
  while game_running && [ "$waited" -lt $((timeout * 10)) ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if game_running; then
    kill -KILL "$E2E_GAME_PID" 2>/dev/null
    wait "$E2E_GAME_PID" 2>/dev/null
    E2E_GAME_PID=""
    fail "the game did not exit within $timeout s (killed)"
  fi
  wait "$E2E_GAME_PID" 2>/dev/null
  E2E_GAME_RC=$?
  E2E_GAME_PID=""
  [ "$E2E_GAME_RC" = "$expected" ] || fail "the game exited with code $E2E_GAME_RC, expected $expected"
}

# assert_stdout_has REGEX: some line of the game's stdout matches the extended regular expression.
assert_stdout_has() {
  grep -E -q -- "$1" "$E2E_WORK/stdout.txt" || fail "no line of the game's stdout matches /$1/"
}

# assert_stdout_lacks REGEX: no line of the game's stdout matches.
assert_stdout_lacks() {
  if grep -E -q -- "$1" "$E2E_WORK/stdout.txt"; then
    fail "the game's stdout has a line matching /$1/: $(grep -E -m1 -- "$1" "$E2E_WORK/stdout.txt")"
  fi
}

# stdout_count REGEX: prints how many lines of the game's stdout match.
stdout_count() { grep -E -c -- "$1" "$E2E_WORK/stdout.txt"; }
