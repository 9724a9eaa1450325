"""Times Wayland clients from process start to their first frame: the first
commit of a surface with a buffer attached, as the client's own protocol log
(WAYLAND_DEBUG) shows it. Both programs pay the same cost for the log.

Usage: first_frame_timer.py RUNS PROGRAM...   (the programs take turns, run by
run; the first is the one the others are compared with)
"""
import os
import re
import signal
import statistics
import subprocess
import sys
import time

ATTACH = re.compile(r"-> wl_surface@(\d+)\.attach\(wl_buffer@")
COMMIT = re.compile(r"-> wl_surface@(\d+)\.commit\(\)")


def first_frame_ms(program):
    environment = dict(os.environ, WAYLAND_DEBUG="1")
    environment.pop("DISPLAY", None)  # Wayland only
    start = time.monotonic()
    client = subprocess.Popen([program], env=environment, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, text=True, errors="replace")
    attached = set()
    elapsed = None
    for line in client.stderr:
        if match := ATTACH.search(line):
            attached.add(match.group(1))
        elif (match := COMMIT.search(line)) and match.group(1) in attached:
            elapsed = (time.monotonic() - start) * 1000
            break
    client.send_signal(signal.SIGTERM)
    client.stderr.close()
    client.wait()
    if elapsed is None:
        raise SystemExit(f"{program} showed no frame")
    return elapsed


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    runs, programs = int(argv[1]), argv[2:]
    times = {program: [] for program in programs}
    for program in programs:
        first_frame_ms(program)  # a first run fills the caches; not counted
    for _ in range(runs):
        for program in programs:
            times[program].append(first_frame_ms(program))
    baseline = statistics.median(times[programs[0]])
    print(f"{'program (median of %d runs)' % runs:50} {'first frame ms':>15}")
    for program in programs:
        median = statistics.median(times[program])
        print(f"{program:50} {median:15.1f}   ({median / baseline:.2f} x the first)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
