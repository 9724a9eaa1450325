"""The window's title as the toolkit-free description of Form1 gives it."""

import re


def title_from_layout(source_dir):
    with open(f"{source_dir}/window/form1_layout.h", encoding="utf-8") as layout:
        return re.search(r'kTitle = "([^"]*)"', layout.read()).group(1)
