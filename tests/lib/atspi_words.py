"""The caret's word moves in the program's fields, by real key presses
(xdotool), held to the words the field's accessible text reports.

Usage (with /usr/bin/python3, inside the D-Bus session of the bus, with
DISPLAY naming the X server whose keyboard reaches the program):
  atspi_words.py TEXT...   for each field and each TEXT: End, then Ctrl+Left
                           to the start; Home, then Ctrl+Right to the end;
                           the same with Shift; prints ok/FAIL lines
The stops expected are those of the accessible text's words: from the end,
each start of a word that is not blanks, then 0; from the start, each such
start after 0, then the end.
"""
import subprocess
import warnings
import sys
import time

import atspi_client  # first: it asks gi for the bus's version of Atspi
from gi.repository import Atspi  # noqa: E402

# Qt's bridge answers the old call for a word, not get_string_at_offset.
warnings.filterwarnings("ignore", "Atspi.Text.get_text_at_offset is deprecated")

KEY_SECONDS = 5  # for a key press to reach the program on a busy machine


def word_starts(field):
    """The offsets where the accessible text's words that are not blanks start."""
    size = Atspi.Text.get_character_count(field)
    starts, offset = [], 0
    while offset < size:
        word = Atspi.Text.get_text_at_offset(field, offset, Atspi.TextBoundaryType.WORD_START)
        if word.content.strip():
            starts.append(word.start_offset)
        if word.end_offset <= offset:
            raise SystemExit(f"the word at {offset} ends at {word.end_offset}")
        offset = word.end_offset
    return starts, size


def caret(field):
    return Atspi.Text.get_caret_offset(field)


def selection(field):
    if Atspi.Text.get_n_selections(field) == 0:
        return None
    found = Atspi.Text.get_selection(field, 0)
    return (found.start_offset, found.end_offset)


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def wait_for(condition):
    deadline = time.monotonic() + KEY_SECONDS
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.02)
    return condition()


def walk(field, start_key, move_key, goal, limit):
    """The caret's stops as move_key is pressed from start_key until goal."""
    key(start_key)
    stops = []
    if not wait_for(lambda: caret(field) == (0 if start_key == "Home" else goal_end(field))):
        return ["no start"]
    while caret(field) != goal and len(stops) < limit:
        before = caret(field)
        key(move_key)
        if not wait_for(lambda: caret(field) != before):
            stops.append("stuck")
            break
        stops.append(caret(field))
    return stops


def select_walk(field, start_key, move_key, presses):
    """The selection after each of presses presses of move_key from start_key,
    each waiting for the caret to move."""
    key(start_key)
    start = 0 if start_key == "Home" else goal_end(field)
    wait_for(lambda: caret(field) == start and selection(field) is None)
    selected = []
    for _ in range(presses):
        before = caret(field)
        key(move_key)
        wait_for(lambda: caret(field) != before)
        selected.append(selection(field))
    return selected


def goal_end(field):
    return Atspi.Text.get_character_count(field)


def main(texts):
    Atspi.set_timeout(10000, 30000)
    checker = atspi_client.Checker()
    window = atspi_client.frame()
    for index, field in enumerate(atspi_client.fields(window)):
        # The field gets the focus as from a click (Qt's grab_focus).
        Atspi.Component.grab_focus(field)
        if not atspi_client.run_until(
                lambda: Atspi.StateType.FOCUSED in atspi_client.states(field), 10.0):
            checker.check(f"field {index} has the focus", True, False)
            continue
        for text in texts:
            Atspi.EditableText.set_text_contents(field, text)
            wait_for(lambda: atspi_client.text_of(field) == text)
            starts, size = word_starts(field)
            left = sorted({s for s in starts if s < size} | {0}, reverse=True)
            right = sorted({s for s in starts if s > 0} | {size})
            limit = size + 1
            where = f"field {index}, {text!r}"
            checker.check(f"{where}: End, then Ctrl+Left", left,
                          walk(field, "End", "ctrl+Left", 0, limit))
            checker.check(f"{where}: Home, then Ctrl+Right", right,
                          walk(field, "Home", "ctrl+Right", size, limit))
            # With Shift: the selection from the start, or back from the end.
            checker.check(f"{where}: Home, then Ctrl+Shift+Right",
                          [(0, stop) for stop in right],
                          select_walk(field, "Home", "ctrl+shift+Right", len(right)))
            checker.check(f"{where}: End, then Ctrl+Shift+Left",
                          [(stop, size) for stop in left],
                          select_walk(field, "End", "ctrl+shift+Left", len(left)))
    return 1 if checker.failures else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
