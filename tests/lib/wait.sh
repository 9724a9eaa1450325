# Bounded waits on a condition, for scripts that drive programs; sourced.
# A script waits for what it expects to see, never for a fixed time.

# wait_until SECONDS COMMAND...: true as soon as COMMAND is, false once
# SECONDS have passed without.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# wait_for_exit PID [SECONDS]: true once the process has ended (within 10 s by
# default), false while it still runs.
wait_for_exit() {
  wait_until "${2:-10}" process_ended "$1"
}
process_ended() { ! kill -0 "$1" 2>/dev/null; }
