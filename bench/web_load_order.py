"""The order in which Chromium tells a screen reader of a page's end of
loading and of its start focus, load after load, through the AT-SPI bus: for
each load, whether the document's busy state cleared in an earlier batch than
the focus reached a text field, and by how much. Told of the focus first, a
screen reader (Orca) stays silent about the end of loading.

Usage (with /usr/bin/python3, inside the D-Bus session of the bus, with
DISPLAY naming the X server where Chromium shows the page with the keyboard
focus): web_load_order.py LOADS   reloads the page with F5 LOADS times
"""
import statistics
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

EVENTS = ("object:state-changed:busy", "object:state-changed:focused")
# Events within this span of each other came in one batch.
SAME_BATCH_MS = 2.0


def main():
    loads = int(sys.argv[1])
    heard = []

    def on_event(event):
        try:
            role = event.source.get_role()
        except GLib.Error:
            return
        if event.type.endswith("busy") and role == Atspi.Role.DOCUMENT_WEB and not event.detail1:
            heard.append(("loaded", time.monotonic()))
        elif event.type.endswith("focused") and role == Atspi.Role.ENTRY and event.detail1:
            heard.append(("focus", time.monotonic()))

    listener = Atspi.EventListener.new(on_event)
    for name in EVENTS:
        listener.register(name)

    def run_until(condition, seconds):
        context = GLib.MainContext.default()
        deadline = time.monotonic() + seconds
        while not condition() and time.monotonic() < deadline:
            while context.pending():
                context.iteration(False)
            time.sleep(0.005)
        return condition()

    def first(kind):
        return next((t for k, t in heard if k == kind), None)

    if not run_until(lambda: first("focus") is not None, 60):
        print("the page's start focus never came", file=sys.stderr)
        return 1
    ahead, together, lost = [], 0, 0
    for _ in range(loads):
        run_until(lambda: False, 0.5)  # the events of the load before, all in
        heard.clear()
        subprocess.run(["xdotool", "key", "F5"], check=True)
        if not run_until(lambda: first("focus") is not None and first("loaded") is not None, 30):
            lost += 1
            continue
        gap_ms = (first("focus") - first("loaded")) * 1000
        if gap_ms > SAME_BATCH_MS:
            ahead.append(gap_ms)
        else:
            together += 1
    print(f"{loads} loads: the end of loading came before the focus in {len(ahead)}, "
          f"with it or after it in {together}, one of them not at all in {lost}")
    if ahead:
        print(f"  the end of loading ahead of the focus by {min(ahead):.1f} ms at least, "
              f"{statistics.median(ahead):.1f} ms in the median, {max(ahead):.1f} ms at most")
    return 0


if __name__ == "__main__":
    sys.exit(main())
