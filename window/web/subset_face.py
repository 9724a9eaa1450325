#!/usr/bin/python3
"""The page's own Japanese face: a WOFF2 subset of Noto Sans CJK JP.

Keeps only the characters that the page shows (TEXT-FILE, from form1_page
--shown-text) other than ASCII, which every machine's sans-serif has, and the
forms that an input method types into a number field: the full-width digits,
point, signs and E, and the kana modes' marks that count as a point or a minus.
Writes the WOFF2 file as base64, the CSS unicode-range of what it holds, and
the face's copyright and licence from its own name table.

  subset_face.py FONT TEXT-FILE WOFF2-BASE64-OUT UNICODE-RANGE-OUT NOTICE-OUT

FONT is a collection (Debian's NotoSansCJK-Regular.ttc) or a single font; the
face is picked by its family name, not its place in the collection, whose
order may change between releases of fonts-noto-cjk.
"""
import base64
import io
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

FAMILY = "Noto Sans CJK JP"
# Full-width digits, point, signs, E and e; the ideographic space; the kana
# modes' points and minus marks, and the minus sign.
TYPED = ("０１２３４５６７８９．＋－Ｅｅ"
         "\u3000\u3002\uff61\u30fc\uff70\u2212")


def face_of(path):
    if path.endswith((".ttc", ".otc")):
        for font in TTCollection(path).fonts:
            if font["name"].getDebugName(1) == FAMILY:
                return font
        sys.exit(f"subset_face.py: no face named {FAMILY} in {path}")
    return TTFont(path)


def ranges(code_points):
    """Consecutive code points as CSS unicode-range items."""
    items = []
    points = sorted(code_points)
    start = previous = points[0]
    for point in points[1:] + [None]:
        if point is not None and point == previous + 1:
            previous = point
            continue
        items.append(f"U+{start:X}" if start == previous else f"U+{start:X}-{previous:X}")
        if point is not None:
            start = previous = point
    return ",".join(items)


def main():
    font_path, text_path, woff2_out, range_out, notice_out = sys.argv[1:]
    with open(text_path, encoding="utf-8") as text:
        shown = text.read()
    wanted = {ord(c) for c in shown + TYPED if ord(c) > 0x7F}
    font = face_of(font_path)
    cmap = font.getBestCmap()
    missing = sorted(chr(p) for p in wanted if p not in cmap)
    if missing:
        sys.exit(f"subset_face.py: {FAMILY} lacks {''.join(missing)}")
    notice = "\n".join(font["name"].getDebugName(i) for i in (0, 13, 14))

    options = subset.Options()
    options.flavor = "woff2"
    # Its copyright, licence and licence address stay in the face.
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    # Horizontal text at one size, in the face's own Japanese forms: no
    # hints, no layout features, no vertical metrics (14 kB rather than 18).
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "VORG", "vhea", "vmtx"]
    options.hinting = False
    options.desubroutinize = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=wanted)
    subsetter.subset(font)
    woff2 = io.BytesIO()
    font.flavor = "woff2"
    # The face's own date, not the build's: the same page from the same face.
    font.recalcTimestamp = False
    font.save(woff2)

    with open(woff2_out, "w", encoding="ascii") as out:
        out.write(base64.b64encode(woff2.getvalue()).decode("ascii"))
    with open(range_out, "w", encoding="ascii") as out:
        out.write(ranges(wanted))
    with open(notice_out, "w", encoding="utf-8") as out:
        out.write(notice + "\n")
    print(f"subset_face.py: {len(wanted)} characters, {len(woff2.getvalue())} B of WOFF2")


if __name__ == "__main__":
    main()
