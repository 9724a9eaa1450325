#!/usr/bin/env bash
# Runs the phases of `make test` one after the other, prints the time of each,
# and fails if the suite left anything on the machine: a file in the home
# folder, a runtime folder or any other file in the temporary folder, or a
# process. The suite runs with a home and a temporary folder of its own,
# empty at the start, so that whatever appears there is the suite's, whatever
# else runs on the machine meanwhile.
# Usage: suite_run.sh COMMAND... -- PHASE...   runs COMMAND PHASE for each PHASE
set -uo pipefail
command=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do command+=("$1"); shift; done
shift
phases=("$@")

root=$(mktemp -d "${TMPDIR:-/tmp}/decay-suite.XXXXXX")
mkdir -m 700 "$root/home" "$root/tmp"
trap 'rm -rf "$root"' EXIT
trap 'exit 130' INT TERM
export HOME=$root/home TMPDIR=$root/tmp
# No runtime folder, as after a bare login or in CI: a program that wants one
# and finds none makes TMPDIR/runtime-USER, which the check below finds.
unset XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
# Every process the suite starts inherits this, even one that leaves the
# process group (a daemon, or setsid).
export DECAY_SUITE_RUN=$root
# Starts of processes, in clock ticks since boot, as /proc/PID/stat field 22.
suite_start=$(awk '{print $22}' /proc/$$/stat)
pgid=$(($(ps -o pgid= -p $$)))

ancestors=" $$ "
pid=$$
while [ "$pid" -gt 1 ]; do
  pid=$(($(ps -o ppid= -p "$pid")))
  ancestors+="$pid "
done

# Whether PID descends from this script or was orphaned, rather than started
# by whatever started this script (a tee after make test, say).
from_the_suite() {  # from_the_suite PID
  local pid=$1
  while [ "$pid" -gt 1 ]; do
    [ "$pid" = $$ ] && return 0
    [[ "$ancestors" == *" $pid "* ]] && return 1
    pid=$(($(ps -o ppid= -p "$pid" 2>/dev/null || echo 1)))
  done
}

# The processes the suite left: those started after it in its own process
# group, and those anywhere whose environment names its folders.
left_processes() {
  local pid group start
  while read -r pid group; do
    [ "$group" = "$pgid" ] || continue
    [[ "$ancestors" == *" $pid "* ]] && continue
    # The start, after the command's name (which may hold blanks).
    start=$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | awk '{print $20}')
    [ -n "$start" ] && [ "$start" -ge "$suite_start" ] && from_the_suite "$pid" && echo "$pid"
  done < <(ps -e -o pid= -o pgid=)
  grep -laF -- "=$root" /proc/[0-9]*/environ 2>/dev/null | sed 's|^/proc/\([0-9]*\)/environ$|\1|' |
    while read -r pid; do [[ "$ancestors" == *" $pid "* ]] || echo "$pid"; done
}

times=()
status=0
for phase in "${phases[@]}"; do
  began=$SECONDS
  echo "== $phase"
  "${command[@]}" "$phase"
  phase_status=$?
  times+=("$(printf '%-14s %4d s%s' "$phase" $((SECONDS - began)) \
    "$([ "$phase_status" -eq 0 ] || echo ", failed ($phase_status)")")")
  if [ "$phase_status" -ne 0 ]; then status=$phase_status; break; fi
done

echo "== what the suite left"
source "$(dirname "$0")/wait.sh"
# Those still alive once the scan's own processes have ended.
nothing_left() {
  left=""
  for pid in $(left_processes | sort -un); do kill -0 "$pid" 2>/dev/null && left+="$pid "; done
  [ -z "$left" ]
}
wait_every 0.1 5 nothing_left || true  # a process that is ending gets a few seconds
leftovers=0
if [ -n "$left" ]; then
  echo "FAIL: processes left running (now ended):"
  for pid in $left; do echo "  $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"; done
  kill $left 2>/dev/null
  leftovers=1
fi
for folder in home tmp; do
  files=$(cd "$root/$folder" && find . -mindepth 1 -maxdepth 3 | sed 's|^\./||' | sort)
  if [ -n "$files" ]; then
    echo "FAIL: left in the suite's $folder folder:"
    sed 's/^/  /' <<<"$files"
    leftovers=1
  fi
done
[ "$leftovers" -eq 0 ] && echo "nothing: no file, no runtime folder, no process"

echo "== time of each phase"
printf '%s\n' "${times[@]}"
[ "$status" -eq 0 ] || exit "$status"
exit "$leftovers"
