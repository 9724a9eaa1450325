"""The program as a screen reader sees it, through the AT-SPI bus.

Usage (with /usr/bin/python3, inside the D-Bus session of the bus):
  atspi_client.py wait                 waits for the window to appear
  atspi_client.py text N               prints the text of field N (0 at the top)
  atspi_client.py press CAPTION        presses a button through its Action
  atspi_client.py layout               prints the window's size, then each child's
                                       role, name and place in the window
  atspi_client.py check                checks roles, names, relations and states,
                                       presses both buttons through their Actions,
                                       reads the answers through Text, and listens
                                       for the announcements; prints ok/FAIL lines
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

PROGRAM = "decay-calc"
TITLE = "年代測定支援ソフト「ペポラ」(^^;)"
LABELS = ["物質の量（パーセンテージ）", "半減期", "経過時間"]
OPENING_TEXTS = ["100", "5730", "5730"]
COMMAND1, COMMAND2 = "経過時間計算", "物質の量計算"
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
    return accessible.get_text(0, -1)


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


def announcements_while(steps):
    """Runs each step in turn and gathers what notifications showed meanwhile."""
    heard = []

    def on_showing(event):
        if event.detail1 == 1 and event.source.get_role() == Atspi.Role.NOTIFICATION:
            heard.append(event.source.get_name())

    listener = Atspi.EventListener.new(on_showing)
    listener.register("object:state-changed:showing")
    loop = GLib.MainLoop()
    pending = list(steps)

    def next_step():
        if pending:
            pending.pop(0)()
            return True
        loop.quit()
        return False

    GLib.timeout_add(500, next_step)  # events of one step arrive before the next runs
    GLib.timeout_add_seconds(WAIT_SECONDS, loop.quit)
    loop.run()
    listener.deregister("object:state-changed:showing")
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
    notifications = children(window, Atspi.Role.NOTIFICATION)
    check("one notification for results", 1, len(notifications))
    check("the notification says nothing before a command", "",
          notifications[0].get_name() if notifications else None)

    heard = announcements_while([lambda: press(button(window, COMMAND2)),
                                 lambda: press(button(window, COMMAND1))])
    check("Command2 through Action writes the amount", "50", text_of(boxes[0]))
    check("Command1 through Action writes the elapsed time", "5730", text_of(boxes[2]))
    check("the half-life is left as it was", "5730", text_of(boxes[1]))
    check("each result is announced with its field's label",
          [f"{LABELS[0]} 50", f"{LABELS[2]} 5730"], heard)
    check("the focus stays in the amount field", True,
          Atspi.StateType.FOCUSED in states(boxes[0]))

    print(f"{checker.failures} failed")
    return 1 if checker.failures else 0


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
    if command == "press":
        press(button(frame(), argv[2]))
        return 0
    if command == "check":
        return check()
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
