"""The window's description as the program's own form1_export prints it in
JSON (form1.json in the build folder), for the Python checks."""

import json


def exported_title(path):
    """The window's title."""
    with open(path, encoding="utf-8") as exported:
        return json.load(exported)["title"]
