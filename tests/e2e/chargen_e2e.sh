#!/usr/bin/env bash
# Character creation: the title menu opens the creation screen, which rolls, binds all six
# categories and confirms into play; "Skip generation" goes straight to play; "Quit" on the
# title menu and a closed window on the creation screen end the program with code 0.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/combat_lib.sh"
e2e_init "$@"

# value_at FILE LAST_COLUMN ROW WIDTH: the sheet value whose last digit is in LAST_COLUMN, read
# from WIDTH cells and stripped of its dot leader and the spaces.
value_at() {
  local text
  text="$(screen_text "$1" $(($2 - $4 + 1)) "$3" "$4")"
  text="${text//./}"
  text="${text// /}"
  [[ "$text" =~ ^[0-9]+$ ]] || fail "$(basename "$1"): no value ending at ($2, $3): \"$text\""
  echo "$text"
}

# end_play SHOT STALE_COLUMN STALE_ROW STALE_TEXT: checks that play has replaced the menu's last
# frame on the screen, then closes the window and expects exit 0.
end_play() {
  [ "$(screen_text "$1" "$2" "$3" "${#4}")" != "$4" ] || fail "play did not draw over the menu"
  close_window
  wait_exit 0
}

# rolled_shown: the creation screen shows six rolled totals on row 26.
rolled_shown() { [[ "$(window_text 5 26 27)" =~ ^[0-9]{2}(\ {3}[0-9]{2}){5}$ ]]; }

# keys_then_debug KEY...: sends the keys, then 'd', and waits until play shows the monster count
# that 'd' turns on there: every key before it has been taken.
keys_then_debug() {
  send_keys "$@" d
  wait_until "play to show the monster count on 'd' after $*" monster_count_shown
}

# The first level of this seed has no monster in view of the player's start: play begins in normal
# mode, where 'd' shows the monster count.
E2E_SEED=6
export E2E_KEY_PAUSE=0

# --- 1: generate, roll, accept, bind six times, confirm -------------------------------------
start_game
wait_title_menu
shot="$(screenshot title.png)"
assert_screen_text "$shot" 20 30 "Generate new character"
send_keys Return
wait_window_text 3 24 "ROLLED TOTALS"
shot="$(screenshot creation.png)"
assert_screen_text "$shot" 3 3 "TRAITS"
assert_screen_text "$shot" 5 5 "(M)Mental.........0"
assert_screen_text "$shot" 3 24 "ROLLED TOTALS"
assert_screen_text "$shot" 3 30 "Roll"
assert_screen_text "$shot" 3 33 "Quit"
assert_screen_text "$shot" 4 37 "Note:"
assert_screen_text "$shot" 4 38 "Six numbers will be generated (2d6+6, for each attribute),"

send_keys Return  # Roll
wait_until "six rolled totals" rolled_shown
shot="$(screenshot rolled.png)"
rolled="$(screen_text "$shot" 5 26 27)"
[[ "$rolled" =~ ^[0-9]{2}(\ {3}[0-9]{2}){5}$ ]] || fail "rolled.png: six totals expected on row 26, got \"$rolled\""
read -r -a rolled_totals <<<"$rolled"
grand=0
for total in "${rolled_totals[@]}"; do grand=$((grand + total)); done
[ "$grand" -le 255 ] || fail "the rolled totals sum to $grand, above 255"

send_keys Down Return  # Accept
send_keys Return Return Return Return Return Return
wait_window_text 3 24 "Character creation complete"
shot="$(screenshot complete.png)"
assert_screen_text "$shot" 3 24 "Character creation complete"
assert_screen_text "$shot" 3 30 "Restart"
assert_screen_text "$shot" 3 31 "Confirm"

# The sheet: every attribute 8 to 18, every category the sum of its three, every trait the sum
# of its two categories, and the categories are the six rolled totals in the order rolled.
categories=()
for column in 23 44 65; do
  for first_row in 14 18; do
    sum=0
    for row in $first_row $((first_row + 1)) $((first_row + 2)); do
      value="$(value_at "$shot" "$column" "$row" 2)"
      { [ "$value" -ge 8 ] && [ "$value" -le 18 ]; } || fail "attribute at ($column, $row) is $value"
      sum=$((sum + value))
    done
    category="$(value_at "$shot" "$column" $((first_row == 14 ? 9 : 10)) 2)"
    [ "$category" = "$sum" ] || fail "category at column $column, row $((first_row == 14 ? 9 : 10)): $category, attributes sum to $sum"
    categories+=("$category")
  done
  trait="$(value_at "$shot" "$column" 5 3)"
  [ "$trait" = $((categories[-2] + categories[-1])) ] || fail "trait at column $column: $trait"
done
[ "${categories[*]}" = "${rolled_totals[*]}" ] || fail "bound categories ${categories[*]}, rolled ${rolled_totals[*]}"

send_keys Down Return  # Confirm
wait_until "play after Confirm" normal_mode_shown
# Were the creation screen still running, Up and Return would pick "Restart" and roll afresh.
keys_then_debug Up Return
shot="$(screenshot play.png)"
[ "$(screen_text "$shot" 3 24 13)" != "ROLLED TOTALS" ] || fail "Confirm left the creation screen running"
end_play "$shot" 3 24 "Character creation complete"

# --- 2: "Skip generation" on the title menu ---------------------------------------------------
start_play
# Were the title menu still running, Up and Return would open the creation screen.
keys_then_debug Up Return
shot="$(screenshot skipped.png)"
[ "$(screen_text "$shot" 3 3 6)" != "TRAITS" ] || fail "Skip generation left the title menu running"
end_play "$shot" 20 31 "Skip generation"

# --- 3: "Quit" on the title menu ---------------------------------------------------------------
start_game
wait_title_menu
send_keys Down Down Return
wait_exit 0

# --- 4: the window closed on the creation screen ------------------------------------------------
start_game
wait_title_menu
send_keys Return Return
wait_until "six rolled totals" rolled_shown
close_window
wait_exit 0
pass
