"""form1_export: its JSON parses, its shell assignments read back in bash, and
both say the same of every text and place; pixels are MulDiv's rounding of
the twips at the DPI asked for. The web page's own texts and the own
title bar's height are written out here, and every other test reads them
from the export.
Usage: form1_export_test.py FORM1_EXPORT"""
import json
import subprocess
import sys

export = sys.argv[1]
described = json.loads(subprocess.run([export, "json"], check=True, capture_output=True,
                                      text=True).stdout)


def shell_values(dpi):
    script = (f'eval "$("{export}" shell {dpi})" && '
              'for name in ${!DECAY_@}; do printf "%s=%s\\0" "$name" "${!name}"; done')
    printed = subprocess.run(["bash", "-c", script], check=True, capture_output=True,
                             text=True).stdout
    return dict(item.split("=", 1) for item in printed.split("\0") if item)


def pixels(twips, dpi):  # half away from zero, as MulDiv
    scaled = twips * dpi
    return (scaled + 720) // 1440 if scaled >= 0 else -((-scaled + 720) // 1440)


failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: {got!r}, expected {expected!r}")


for dpi in (96, 144):
    shell = shell_values(dpi)
    check("title", shell["DECAY_TITLE"], described["title"])
    check("client width", shell["DECAY_CLIENT_WIDTH"],
          str(pixels(described["clientSize"]["width"], dpi)))
    check("focus order", shell["DECAY_FOCUS_ORDER"], " ".join(described["focusOrder"]))
    for control in described["controls"]:
        prefix = "DECAY_" + control["id"].upper()
        bounds = control["bounds"]
        check(f'{control["id"]} text', shell[prefix + "_TEXT"], control["text"])
        check(f'{control["id"]} left at {dpi}', shell[prefix + "_X"], str(pixels(bounds["left"], dpi)))
        check(f'{control["id"]} centre at {dpi}', shell[prefix + "_CY"],
              str(pixels(bounds["top"] + bounds["height"] // 2, dpi)))
    for kind, text in described["failures"].items():
        name = "DECAY_FAILURE_" + "".join("_" + c if c.isupper() and i else c.upper()
                                           for i, c in enumerate(kind)).upper()
        check(f"{kind} text", shell[name], text)
    for key, name in (("needsJavaScript", "DECAY_PAGE_NEEDS_JAVASCRIPT"),
                      ("needsWebAssembly", "DECAY_PAGE_NEEDS_WEBASSEMBLY"),
                      ("faceFamily", "DECAY_PAGE_FACE_FAMILY")):
        check(f"page's {key}", shell[name], described["page"][key])
    check(f"own title bar's height at {dpi}", shell["DECAY_OWN_TITLE_BAR_HEIGHT"],
          str(described["ownTitleBarHeight"]))
check("four failure texts", len(set(described["failures"].values())), 4)
# The height of the title bar that the program draws itself, held here once.
check("own title bar's height", described["ownTitleBarHeight"], 24)
check("the page's own texts", described["page"], {
    "needsJavaScript": "このページには JavaScript が必要です。",
    "needsWebAssembly": "このページには WebAssembly が必要です。",
    "faceFamily": "Noto Sans CJK JP subset",
})
check("buttons' outputs", [(c["id"], c["command"]) for c in described["controls"] if c["command"]],
      [("Command1", "CalcElapsedTime"), ("Command2", "CalcAmount")])

for failure in failures:
    print("FAIL", failure)
print(f"form1_export: {len(failures)} differences")
sys.exit(1 if failures else 0)
