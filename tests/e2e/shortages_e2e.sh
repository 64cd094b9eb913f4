#!/usr/bin/env bash
# Start-ups short of descriptors or memory name the shortage: the game run under `ulimit -n` and
# `ulimit -v` from too little for its libraries to load up to enough to play. At every limit it
# either plays (until SIGTERM ends it with 0), or ends with 1 and one line on standard error that
# names too many open files or out of memory, or (with too little for the dynamic loader to map
# its libraries) is refused by the loader before any of its code runs. Never a crash, an abort,
# or a wrong reason (a damaged sheet, no display).
# shellcheck source-path=SCRIPTDIR
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# run_limited LIMIT VALUE: the game under `ulimit LIMIT VALUE`, from its folder, ended by SIGTERM
# 3 s on if it still runs (a hang detector: a start-up that fails ends far sooner); prints its exit
# status.
run_limited() {
  (
    cd "$E2E_BUILD_DIR" || exit 127
    export SDL_AUDIODRIVER=dummy
    unset SDL_VIDEODRIVER
    exec bash -c 'ulimit "$1" "$2" && exec timeout --preserve-status -s TERM 3 "$3"' limit "$1" "$2" "$E2E_GAME"
  ) >"$E2E_WORK/stdout.txt" 2>"$E2E_WORK/stderr.txt" </dev/null
  echo $?
}

# sweep LIMIT WORDS VALUE...: runs the game under each value of the limit; fails on any end but the
# three above; at least one run names WORDS, and the last one plays.
sweep() {
  local limit="$1" words="$2" named=0 rc value said
  shift 2
  for value in "$@"; do
    rc="$(run_limited "$limit" "$value")"
    said="$(head -c 400 "$E2E_WORK/stderr.txt")"
    case "$rc" in
      0) ;;
      1)
        [ "$(wc -l <"$E2E_WORK/stderr.txt")" = 1 ] || fail "ulimit $limit $value: stderr is not one line: $said"
        grep -E -q "^kyr: (cannot start|the game stopped): (too many open files|out of memory)" "$E2E_WORK/stderr.txt" ||
          fail "ulimit $limit $value: the line names no shortage: $said"
        grep -q "$words" "$E2E_WORK/stderr.txt" && named=$((named + 1))
        ;;
      127) grep -q 'error while loading shared libraries' "$E2E_WORK/stderr.txt" || fail "ulimit $limit $value: 127: $said" ;;
      *) fail "ulimit $limit $value: exit status $rc: $said" ;;
    esac
    e2e_log "ulimit $limit $value: $rc ${said:+($said)}"
  done
  [ "$named" -gt 0 ] || fail "ulimit $limit: no run named $words"
  [ "$rc" = 0 ] || fail "ulimit $limit $value: the game did not play with the most it was given"
}

start_xvfb
sweep -n "too many open files" 3 4 5 6 7 8 9 16 64
# Kilobytes: 16 MB to 40 MB, a megabyte at a time where the game's start-up runs short, then 64 and
# 256 MB.
sweep -v "out of memory" $(for mb in $(seq 16 40) 64 256; do echo $((mb * 1024)); done)
pass
