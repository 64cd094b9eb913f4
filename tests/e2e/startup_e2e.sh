#!/usr/bin/env bash
# Start-up: the game opens its 128 x 91 window on the title menu, has generated the first level
# (the level generator's trace lines on stdout), and ends with code 0 when its window is closed.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

start_game
wait_title_menu
shot="$(screenshot title.png)"
assert_image_size "$shot" 1024 728

# The title menu at column 20, rows 30 to 32, the first entry highlighted (black on white).
assert_screen_text "$shot" 20 30 "Generate new character"
assert_screen_text "$shot" 20 31 "Skip generation"
assert_screen_text "$shot" 20 32 "Quit"
assert_pixel "$shot" $((28 * 8 + 4)) $((30 * 8 + 4)) 255,255,255  # the blank after "Generate"
assert_pixel "$shot" $((24 * 8 + 4)) $((31 * 8 + 4)) 0,0,0        # the blank after "Skip"

close_window
wait_exit 0

# The first level is generated before the window opens.
assert_stdout_has '^num_rooms: [0-9]+$'
assert_stdout_has '^Rooms array: [0-9]+$'
assert_stdout_has '^new room x y w h: [0-9]+ [0-9]+ [0-9]+ [0-9]+$'
pass
