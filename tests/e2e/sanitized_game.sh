#!/usr/bin/env bash
# The sanitizer build's game in a window, with LeakSanitizer on: played a little and quit with 'q',
# and closed on the creation screen, it ends with 0 each time and no sanitizer reports a fault: the
# leaks of other libraries that a window brings (tools/sanitizer/lsan_suppressions.txt) are
# suppressed, and nothing else leaks. Registered in the sanitizer build only.
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/combat_lib.sh"
e2e_init "$@"

# Whatever the caller's options: leaks checked at the exit, any report the end of the program.
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# no_sanitizer_report WHAT: the game's stderr holds no sanitizer's report; says which leaks were
# suppressed, if any.
no_sanitizer_report() {
  if grep -E -q 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$E2E_WORK/stderr.txt"; then
    fail "$1: a sanitizer reported: $(grep -E -m1 -A8 'ERROR: |runtime error:' "$E2E_WORK/stderr.txt")"
  fi
  e2e_log "$1: exit 0, no report; leaks suppressed: $(awk '/^ +[0-9]+ +[0-9]+ /' "$E2E_WORK/stderr.txt" | xargs)"
}

# The seeded game on a first level with no monster in view: into play, a few steps and a new
# level, then 'q'.
E2E_SEED=6
export E2E_KEY_PAUSE=0
start_play
normal_mode_shown || fail "the first level of seed $E2E_SEED starts in a combat turn"
send_keys Left Right Up Down
regenerate_in_normal_mode
send_keys q
wait_exit 0
no_sanitizer_report "played and quit with 'q'"

# The game itself: the creation screen, closed.
unset E2E_SEED
start_game
wait_title_menu
send_keys Return
wait_window_text 3 24 "ROLLED TOTALS"
close_window
wait_exit 0
no_sanitizer_report "closed on the creation screen"
pass
