"""The order in which Chromium tells a screen reader of a page's end of
loading and of its start focus, load after load, through the AT-SPI bus: for
each load, whether the document's busy state cleared before a text field had
the focus, and by how much. Told of the focus first, a screen reader (Orca)
stays silent about the end of loading.

Usage (with /usr/bin/python3, inside the D-Bus session of the bus, with
DISPLAY naming the X server where Chromium shows the page with the keyboard
focus): web_load_order.py LOADS   reloads the page with F5 LOADS times
"""
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "lib"))
import atspi_client  # noqa: E402  first: it asks gi for the bus's version of Atspi
from gi.repository import Atspi, GLib  # noqa: E402

EVENTS = ("object:state-changed:busy", "object:state-changed:focused")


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

    def first(kind):
        return next((t for k, t in heard if k == kind), None)

    if not atspi_client.run_until(lambda: first("focus") is not None, 60):
        print("the page's start focus never came", file=sys.stderr)
        return 1
    ahead, after, lost = [], 0, 0
    for _ in range(loads):
        atspi_client.run_until(lambda: False, 0.5)  # the events of the load before, all in
        heard.clear()
        subprocess.run(["xdotool", "key", "F5"], check=True)
        if not atspi_client.run_until(lambda: first("focus") is not None and first("loaded") is not None, 30):
            lost += 1
            continue
        # The bus keeps Chromium's order, within a batch too, and so does
        # the screen reader, which acts on the events one after the other.
        kinds = [k for k, _ in heard]
        if kinds.index("loaded") < kinds.index("focus"):
            ahead.append((first("focus") - first("loaded")) * 1000)
        else:
            after += 1
    print(f"{loads} loads: the end of loading came before the focus in {len(ahead)}, "
          f"after it in {after}, one of them not at all in {lost}")
    if ahead:
        print(f"  the end of loading ahead of the focus by {min(ahead):.1f} ms at least, "
              f"{statistics.median(ahead):.1f} ms in the median, {max(ahead):.1f} ms at most "
              "(as the events were handled here, to 10 ms)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
