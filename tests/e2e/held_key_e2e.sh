#!/usr/bin/env bash
# A key held into a fight answers neither combat prompt: Right is held from normal play until the
# first prompt of a combat turn shows and for half a second more, so that its auto-repeats reach
# the prompt's wait; the prompt stays up, each prompt is answered by a key pressed after it, and
# the player's slot begins with all 8 movement points.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/combat_lib.sh"
e2e_init "$@"

# On the first level of this seed an orc comes into view four steps right of the player's start.
E2E_SEED=14
export E2E_KEY_PAUSE=0
start_play
normal_mode_shown || fail "the first level of seed $E2E_SEED starts in a combat turn"
xdotool keydown Right || fail "xdotool could not hold Right"
wait_until "the first prompt while Right is held" first_prompt_up
sleep 0.5 # the hold goes on: its repeats arrive while the prompt waits
xdotool keyup Right || fail "xdotool could not release Right"

# The prompt is still up, unanswered by the repeats.
first_prompt_or_slot() { first_prompt_up || player_slot_up; }
wait_until "the first prompt or the player's slot after the release" first_prompt_or_slot
first_prompt_up || fail "the held key's repeats answered the first prompt"
answer_prompt space
wait_until "the second prompt" second_prompt_up
answer_prompt space
shot="$(wait_player_slot)"
assert_screen_text "$shot" 22 74 "Mov[8/8]"
close_window
wait_exit 0
pass
