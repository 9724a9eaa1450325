"""The window's description as the program's own form1_export prints it in
JSON (form1.json in the build folder), for the Python checks."""

import json


def exported_title(path):
    """The window's title."""
    with open(path, encoding="utf-8") as exported:
        return json.load(exported)["title"]


def shell_values(path):
    """The assignments of form1.sh (form1_export shell), by name."""
    import re
    import shlex
    values = {}
    with open(path, encoding="utf-8") as exported:
        for line in exported:
            match = re.match(r"(DECAY_\w+)=(.*)$", line.rstrip("\n"))
            if match:
                words = shlex.split(match.group(2))
                values[match.group(1)] = words[0] if words else ""
    return values
