"""The events a screen reader receives from the program's fields as Tab
moves the focus, through the AT-SPI bus.

Usage (with /usr/bin/python3, inside the D-Bus session of the bus, with
DISPLAY naming the X server whose keyboard reaches the program, the focus in
the top field):
  atspi_tab_events.py   presses Tab twice and Shift+Tab once; for each,
                        prints ok/FAIL lines: the field reached is focused,
                        and no field's selection or caret event came before
                        that focus event
"""
import subprocess
import sys

import atspi_client  # first: it asks gi for the bus's version of Atspi
from gi.repository import Atspi  # noqa: E402

EVENTS = ["object:text-selection-changed", "object:text-caret-moved",
          "object:state-changed:focused"]


def main():
    Atspi.set_timeout(10000, 30000)
    checker = atspi_client.Checker()
    window = atspi_client.frame()
    fields = atspi_client.fields(window)
    names = {atspi_client.LABELS.index(f.get_name()): f for f in fields}
    heard = []

    def on_event(event):
        if event.type == "object:state-changed:focused" and not event.detail1:
            return
        heard.append((event.type, event.source.get_name()))

    listener = Atspi.EventListener.new(on_event)
    for name in EVENTS:
        listener.register(name)
    if not atspi_client.run_until(
            lambda: Atspi.StateType.FOCUSED in atspi_client.states(names[0]), 10.0):
        checker.check("the top field has the focus", True, False)
        return 1
    for keys, reached in (("Tab", 1), ("Tab", 2), ("shift+Tab", 1)):
        label = atspi_client.LABELS[reached]
        heard.clear()
        subprocess.run(["xdotool", "key", "--clearmodifiers", keys], check=True)
        focus = ("object:state-changed:focused", label)
        got = atspi_client.run_until(lambda: focus in heard, 10.0)
        checker.check(f"{keys} to {label}: its focus event", True, got)
        # Anything raised with the focus change has arrived by the answer to
        # a call made after it.
        atspi_client.text_of(names[reached])
        atspi_client.run_until(lambda: False, 0.3)
        before = heard[:heard.index(focus)] if got else heard
        checker.check(f"{keys} to {label}: no selection or caret event before the focus",
                      [], [e for e in before if e[0] != "object:state-changed:focused"])
    for name in EVENTS:
        listener.deregister(name)
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main())
