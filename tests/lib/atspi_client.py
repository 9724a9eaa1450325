"""The program as a screen reader sees it, through the AT-SPI bus.

Usage (with /usr/bin/python3, inside the D-Bus session of the bus):
  atspi_client.py wait                 waits for the window to appear
  atspi_client.py text N               prints the text of field N (0 at the top)
  atspi_client.py set-text N TEXT      replaces the text of field N through EditableText
  atspi_client.py press CAPTION        presses a button through its Action
  atspi_client.py ping                 asks the program for field 0's length, within a
                                       second; prints the time the answer took
  atspi_client.py wait-text N TEXT     waits up to a second for field N to hold TEXT
  atspi_client.py wait-focus N         waits up to 10 seconds for field N to have the focus
  atspi_client.py wait-active          waits up to 10 seconds for the window to be active
  atspi_client.py announces            prints yes where the program's Qt (6.8 and
                                       later) announces results, no where it shows
                                       them through a notification
  atspi_client.py layout               prints the window's size, then each child's
                                       role, name and place in the window
  atspi_client.py title-bar            prints the name and place in the window of each
                                       button of the title bar the program draws itself
  atspi_client.py state                prints the bus's state: each application on it
                                       (name, process, toolkit) and the events each
                                       listener has asked the registry for
  atspi_client.py listens PID          whether the process PID has asked the registry
                                       for events (a screen reader ready to listen)
  atspi_client.py check                checks roles, names, relations and states,
                                       presses both buttons through their Actions,
                                       reads the answers through Text, and listens
                                       for the announcements; prints ok/FAIL lines
(the answers are asked of every call: libatspi caches names and states, not texts)
"""
import os
import sys
import time

import gi

import form1_description

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

PROGRAM = "decay-calc"
# The window's texts as the build exported them (DECAY_FORM1 names form1.sh);
# a script that names none (a benchmark) uses none of them.
_FORM1 = form1_description.shell_values(os.environ["DECAY_FORM1"]) if "DECAY_FORM1" in os.environ else {}
TITLE = _FORM1.get("DECAY_TITLE")
LABELS = [_FORM1.get(f"DECAY_LABEL1_{index}_TEXT") for index in range(3)]
OPENING_TEXTS = [_FORM1.get(f"DECAY_TEXT1_{index}_TEXT") for index in range(3)]
COMMAND1, COMMAND2 = _FORM1.get("DECAY_COMMAND1_TEXT"), _FORM1.get("DECAY_COMMAND2_TEXT")
WAIT_SECONDS = 20


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == PROGRAM:
            return app
    return None


def frame():
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        app = application()
        if app is not None and app.get_child_count() > 0:
            return app.get_child_at_index(0)
        time.sleep(0.1)
    raise SystemExit(f"no window of {PROGRAM} on the accessibility bus")


def children(parent, role=None):
    found = [parent.get_child_at_index(i) for i in range(parent.get_child_count())]
    return [c for c in found if role is None or c.get_role() == role]


def fields(window):
    return children(window, Atspi.Role.TEXT)


def button(window, caption):
    for candidate in children(window, Atspi.Role.PUSH_BUTTON):
        if candidate.get_name() == caption:
            return candidate
    raise SystemExit(f"no button {caption}")


def text_of(accessible):
    # Atspi.Text's function, not the accessible's method, which python3-gi
    # 3.50 (Debian 13) no longer offers.
    return Atspi.Text.get_text(accessible, 0, -1)


def run_until(condition, seconds):
    """Dispatches the bus's events until condition() holds or time is up."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while not condition() and time.monotonic() < deadline:
        if not context.iteration(False):
            time.sleep(0.01)
    return condition()


def qt_version(window):
    version = window.get_application().get_toolkit_version()
    return tuple(int(part) for part in version.split(".")[:2])


def press(accessible):
    action = accessible.get_action_iface()
    names = [action.get_action_name(i) for i in range(action.get_n_actions())]
    action.do_action(names.index("Press"))


def states(accessible):
    state_set = accessible.get_state_set()
    return {s for s in Atspi.StateType.__enum_values__.values() if state_set.contains(s)}


def relation_targets(accessible, kind):
    targets = []
    for relation in accessible.get_relation_set():
        if relation.get_relation_type() == kind:
            targets += [relation.get_target(i) for i in range(relation.get_n_targets())]
    return targets


class Checker:
    def __init__(self):
        self.failures = 0

    def check(self, what, expected, actual):
        if expected == actual:
            print(f"ok: {what}")
        else:
            print(f"FAIL: {what}: expected {expected!r}, got {actual!r}")
            self.failures += 1


def announcements_while(steps, window):
    """Runs each step in turn and gathers what was announced meanwhile: the
    announcements (Qt 6.8 and later) and the notifications shown (before)."""
    heard = []

    def on_showing(event):
        if event.detail1 == 1 and event.source.get_role() == Atspi.Role.NOTIFICATION:
            heard.append(("notification", event.source.get_name()))

    def on_announcement(event):
        heard.append(("announcement", event.any_data))

    listeners = [(Atspi.EventListener.new(on_showing), "object:state-changed:showing"),
                 (Atspi.EventListener.new(on_announcement), "object:announcement")]
    for listener, kind in listeners:
        listener.register(kind)
    for count, step in enumerate(steps, start=1):
        step()
        run_until(lambda: len(heard) >= count, WAIT_SECONDS)
    for listener, kind in listeners:
        listener.deregister(kind)
    return heard


def check():
    checker = Checker()
    window = frame()
    check = checker.check
    check("the window is a frame", Atspi.Role.FRAME, window.get_role())
    check("the frame is named by the title", TITLE, window.get_name())
    check("the frame is active", True, Atspi.StateType.ACTIVE in states(window))

    boxes = fields(window)
    labels = children(window, Atspi.Role.LABEL)
    check("three text boxes", 3, len(boxes))
    check("three labels", LABELS, [label.get_name() for label in labels])
    for index, (box, label) in enumerate(zip(boxes, labels)):
        check(f"field {index} is named by its label", LABELS[index], box.get_name())
        check(f"field {index} opening text", OPENING_TEXTS[index], text_of(box))
        check(f"label {index} is the label for field {index}", [box],
              relation_targets(label, Atspi.RelationType.LABEL_FOR))
        check(f"field {index} is labelled by label {index}", [label],
              relation_targets(box, Atspi.RelationType.LABELLED_BY))
        box_states = states(box)
        check(f"field {index} is editable and focusable", {True},
              {Atspi.StateType.EDITABLE in box_states, Atspi.StateType.FOCUSABLE in box_states})
        check(f"field {index} has the focus", index == 0, Atspi.StateType.FOCUSED in box_states)
        check(f"field {index} offers EditableText", True, box.get_editable_text_iface() is not None)
        check(f"label {index} takes no focus", False,
              Atspi.StateType.FOCUSABLE in states(label))
    buttons = children(window, Atspi.Role.PUSH_BUTTON)
    check("two buttons, left to right", [COMMAND1, COMMAND2], [b.get_name() for b in buttons])
    for b in buttons:
        check(f"{b.get_name()} is focusable", True, Atspi.StateType.FOCUSABLE in states(b))
    # Each button is the controller for the field its command writes, and
    # that field is controlled by it; the half-life by neither.
    writes = {COMMAND1: 2, COMMAND2: 0}
    for b in buttons:
        field = boxes[writes[b.get_name()]]
        check(f"{b.get_name()} is the controller for field {writes[b.get_name()]}", [field],
              relation_targets(b, Atspi.RelationType.CONTROLLER_FOR))
        check(f"field {writes[b.get_name()]} is controlled by {b.get_name()}", [b],
              relation_targets(field, Atspi.RelationType.CONTROLLED_BY))
    check("the half-life is controlled by no button", [],
          relation_targets(boxes[1], Atspi.RelationType.CONTROLLED_BY))

    # Qt 6.8 announces results; before it, a notification of the window shows them.
    announces = qt_version(window) >= (6, 8)
    notifications = children(window, Atspi.Role.NOTIFICATION)
    check("a notification for results only where Qt cannot announce", 0 if announces else 1,
          len(notifications))
    if notifications:
        check("the notification says nothing before a command", "", notifications[0].get_name())

    heard = announcements_while([lambda: press(button(window, COMMAND2)),
                                 lambda: press(button(window, COMMAND1))], window)
    check("Command2 through Action writes the amount", "50", text_of(boxes[0]))
    check("Command1 through Action writes the elapsed time", "5730", text_of(boxes[2]))
    check("the half-life is left as it was", "5730", text_of(boxes[1]))
    way = "announcement" if announces else "notification"
    check(f"each result is heard once, by {way}, with its field's label",
          [(way, f"{LABELS[0]} 50"), (way, f"{LABELS[2]} 5730")], heard)
    check("the focus stays in the amount field", True,
          Atspi.StateType.FOCUSED in states(boxes[0]))

    print(f"{checker.failures} failed")
    return 1 if checker.failures else 0


def accessibility_bus():
    """The accessibility bus itself, as the session bus names it."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 10000,
                                None).unpack()[0]
    return Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


def registered_events(bus):
    """The registry's listeners: (bus name, event) pairs."""
    reply = bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                          "org.a11y.atspi.Registry", "GetRegisteredEvents", None, None,
                          Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
    return [(entry[0], entry[1]) for entry in reply]


def process_of(bus, name):
    return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), None,
                         Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]


def print_state():
    bus = accessibility_bus()
    desktop = Atspi.get_desktop(0)
    print(f"applications on the accessibility bus: {desktop.get_child_count()}")
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None:
            print("  (gone)")
            continue
        print(f"  {app.get_name()!r}, process {app.get_process_id()}, "
              f"{app.get_toolkit_name()} {app.get_toolkit_version()}, "
              f"{app.get_child_count()} windows")
    listeners = {}
    for name, event in registered_events(bus):
        listeners.setdefault(name, []).append(event)
    print(f"listeners registered with the registry: {len(listeners)}")
    for name, events in sorted(listeners.items()):
        try:
            process = process_of(bus, name)
        except GLib.Error:
            process = "gone"
        print(f"  {name} (process {process}): {' '.join(sorted(events))}")


def listens(pid):
    bus = accessibility_bus()
    for name, _ in registered_events(bus):
        try:
            if process_of(bus, name) == pid:
                return True
        except GLib.Error:
            pass
    return False


def main(argv):
    # A busy machine answers slower than libatspi's default of 0.8 s per call.
    Atspi.set_timeout(10000, 30000)
    command = argv[1] if len(argv) > 1 else ""
    if command == "wait":
        frame()
        return 0
    if command == "text":
        print(text_of(fields(frame())[int(argv[2])]))
        return 0
    if command == "layout":
        window = frame()
        size = window.get_size()
        print(f"{size.x}x{size.y}")
        for child in children(window):
            if child.get_role() == Atspi.Role.NOTIFICATION:
                continue  # no place of its own
            box = child.get_extents(Atspi.CoordType.WINDOW)
            print(f"{child.get_role_name()}|{child.get_name()}|{box.x},{box.y},{box.width},{box.height}")
        return 0
    if command == "title-bar":
        for child in children(frame()):
            for item in children(child, Atspi.Role.PUSH_BUTTON):
                box = item.get_extents(Atspi.CoordType.WINDOW)
                print(f"{item.get_name()}|{box.x},{box.y},{box.width},{box.height}")
        return 0
    if command == "press":
        press(button(frame(), argv[2]))
        return 0
    if command == "announces":
        print("yes" if qt_version(frame()) >= (6, 8) else "no")
        return 0
    if command == "set-text":
        field = fields(frame())[int(argv[2])]
        field.get_editable_text_iface().set_text_contents(argv[3])
        return 0
    if command == "ping":
        field = fields(frame())[0]
        Atspi.set_timeout(1000, 1000)
        started = time.monotonic()
        try:
            Atspi.Text.get_character_count(field)
        except GLib.Error as error:
            print(f"no answer: {error.message}")
            return 1
        print(f"{(time.monotonic() - started) * 1000:.0f} ms")
        return 0
    if command == "wait-text":
        field = fields(frame())[int(argv[2])]
        if run_until(lambda: text_of(field) == argv[3], 1.0):
            return 0
        print(f"field {argv[2]} holds {text_of(field)!r}, not {argv[3]!r}")
        return 1
    if command == "wait-focus":
        field = fields(frame())[int(argv[2])]
        if run_until(lambda: Atspi.StateType.FOCUSED in states(field), 10.0):
            return 0
        print(f"field {argv[2]} does not have the focus")
        return 1
    if command == "state":
        print_state()
        return 0
    if command == "listens":
        return 0 if listens(int(argv[2])) else 1
    if command == "wait-active":
        window = frame()
        if run_until(lambda: Atspi.StateType.ACTIVE in states(window), 10.0):
            return 0
        print("the window is not active")
        return 1
    if command == "check":
        return check()
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
