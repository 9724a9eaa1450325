"""The window's description as the build exported it (form1_export json:
form1.json in the build folder, named by DECAY_FORM1_JSON)."""

import json
import os


def exported_title():
    with open(os.environ["DECAY_FORM1_JSON"], encoding="utf-8") as exported:
        return json.load(exported)["title"]
