# Bounded waits on a condition, for scripts that drive programs; sourced.
# A script waits for what it expects to see, never for a fixed time.

# wait_until SECONDS COMMAND...: true as soon as COMMAND is, false once
# SECONDS have passed without; COMMAND is tried every 0.05 s.
wait_until() { wait_every 0.05 "$@"; }

# wait_every PAUSE SECONDS COMMAND...: the same, COMMAND tried every PAUSE
# seconds; for a COMMAND that acts as well as looks (presses a key until a
# page has closed), which should not act faster than the program can answer.
wait_every() {
  local pause=$1 deadline=$(($(microseconds_now) + $2 * 1000000))
  shift 2
  until "$@"; do
    [ "$(microseconds_now)" -lt "$deadline" ] || return 1
    sleep "$pause"
  done
}
# The time in microseconds: bash's EPOCHREALTIME, whose point is the locale's.
microseconds_now() { echo "${EPOCHREALTIME/[.,]/}"; }

# wait_for_exit PID [SECONDS]: true once the process has ended (within 10 s by
# default), false while it still runs.
wait_for_exit() {
  wait_until "${2:-10}" process_ended "$1"
}
process_ended() { ! kill -0 "$1" 2>/dev/null; }
