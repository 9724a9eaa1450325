# Starts the program the way a bare login would: a new empty home and
# temporary folder, a UTF-8 locale, and nothing from this environment but
# PATH, the user's name and the variables given. Sourced; needs check() and a scratch folder.

# start_bare NAME [VAR=VALUE...] [-- WRAPPER...]: starts the program in the
# background as NAME; sets app (its process id, or the wrapper's), home, tmp
# and stderr_log. A wrapper such as dbus-run-session goes before the program.
start_bare() {
  local name=$1 variables=() wrapper=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do variables+=("$1"); shift; done
  [ "${1:-}" = -- ] && { shift; wrapper=("$@"); }
  home=$scratch/$name/home
  tmp=$scratch/$name/tmp
  stderr_log=$scratch/$name/stderr
  mkdir -p "$home" "$tmp"
  env -i PATH="$PATH" USER="$(id -un)" LOGNAME="$(id -un)" LANG=C.UTF-8 HOME="$home" TMPDIR="$tmp" \
    "${variables[@]}" "${wrapper[@]}" "$program" 2>"$stderr_log" &
  app=$!
}

# What the bare start left: each folder must still be empty, and no process
# that carries its home (everything the program started inherits it) alive.
check_left_nothing() {  # check_left_nothing NAME
  check "$1: home folder stays empty" "" "$(find "$home" -mindepth 1 | sed "s|^$home/||")"
  check "$1: temporary folder stays empty" "" "$(find "$tmp" -mindepth 1 | sed "s|^$tmp/||")"
  check "$1: no process left" "" "$(processes_with_home "$home")"
}

pids_with_home() {  # the live processes whose HOME is $1, or under it with --under
  local environ pid pattern=(-xF "HOME=$1")
  [ "${2:-}" = --under ] && pattern=(-F "HOME=$1/")
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$$" ] && continue
    if tr '\0' '\n' 2>/dev/null <"$environ" | grep -q "${pattern[@]}"; then echo "$pid"; fi
  done
}

processes_with_home() {  # the command lines of live processes whose HOME is $1
  local pid
  for pid in $(pids_with_home "$1"); do
    tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" || true
    echo
  done
}

# Ends whatever a bare start left running, so that a failing test leaves
# nothing either.
end_bare_leftovers() {
  local pids
  pids=$(pids_with_home "$scratch" --under)
  [ -z "$pids" ] || kill $pids 2>/dev/null || true
}
