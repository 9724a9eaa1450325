#!/usr/bin/env python3
"""Draws the program's icon, a decay curve over two axes with its half-life
marked.

- The three images the window carries: 32 x 32 in two colours and 32 x 32 and
  16 x 16 in the 16 standard colours, drawn pixel by pixel on white. Written
  as XPM for the Qt window (window/qt/icons/) and into the Windows icon.
- The same picture at the sizes that Windows asks for at today's DPIs (20, 24,
  40, 48 and 64, and 256 stored as PNG) and that the desktop's icon theme
  holds (16 to 256): 32-bit, on a transparent background, with its lines
  smoothed. Written into the Windows icon (window/win32/decay-calc.ico) and as PNG for
  the hicolor theme (packaging/icons/).

Run it from the repository's root after changing the picture; its output is
committed. With --png SIZE FILE it writes that one smoothed size alone, as the
build of the page's hosted copy does (192 and 512, its web app manifest's).
"""
import math
import struct
import sys
import zlib

# The 16 standard colours, in their usual order.
PALETTE16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, RED, BLUE, YELLOW, WHITE = 0, 9, 12, 11, 15
PALETTE2 = [(0x00, 0x00, 0x00), (0xFF, 0xFF, 0xFF)]


def draw(size, colours):
    """Pixels as palette indexes, row 0 at the top."""
    s = size / 32
    left, bottom, top, right = round(3 * s), size - 1 - round(3 * s), round(3 * s), size - 1 - round(2 * s)
    half_life = 7 * s
    height = bottom - top
    curve = {x: bottom - round(height * 0.5 ** ((x - left) / half_life)) for x in range(left, right + 1)}
    pixels = [[colours["background"]] * size for _ in range(size)]
    for x in range(left + 1, right + 1):
        for y in range(curve[x] + 1, bottom):
            pixels[y][x] = colours["fill"]
    # The half-life: half the height, reached after one half-life.
    half_x, half_y = round(left + half_life), bottom - height // 2
    for x in range(left + 1, half_x, 2):
        pixels[half_y][x] = colours["mark"]
    for y in range(half_y, bottom, 2):
        pixels[y][half_x] = colours["mark"]
    for x in range(left, right + 1):
        previous = curve[x - 1] if x > left else curve[x]
        for y in range(min(previous, curve[x]), max(previous, curve[x]) + 1):
            pixels[y][x] = colours["curve"]
            if colours["thick"] and y + 1 < bottom:
                pixels[y + 1][x] = colours["curve"]
    for y in range(top - 1, bottom + 1):
        pixels[y][left] = colours["axis"]
    for x in range(left, size - 1):
        pixels[bottom][x] = colours["axis"]
    return pixels


MONO = dict(background=1, fill=1, mark=0, curve=0, axis=0, thick=False)
COLOUR = dict(background=WHITE, fill=YELLOW, mark=BLUE, curve=RED, axis=BLACK, thick=True)
IMAGES = [
    ("decay-calc-32-mono", 32, MONO, PALETTE2, 1),
    ("decay-calc-32", 32, COLOUR, PALETTE16, 4),
    ("decay-calc-16", 16, dict(COLOUR, thick=False), PALETTE16, 4),
]
SYMBOLS = "0123456789abcdef"


def xpm(name, pixels, palette):
    used = sorted({p for row in pixels for p in row})
    lines = [f'"{len(pixels[0])} {len(pixels)} {len(used)} 1",']
    lines += [f'"{SYMBOLS[i]} c #{r:02X}{g:02X}{b:02X}",' for i in used for r, g, b in [palette[i]]]
    lines += ['"' + "".join(SYMBOLS[p] for p in row) + '",' for row in pixels]
    lines[-1] = lines[-1].rstrip(",")
    return "/* XPM */\nstatic const char* const %s[] = {\n%s\n};\n" % (name.replace("-", "_"), "\n".join(lines))


def bmp_entry(pixels, palette, bits):
    size = len(pixels)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0, len(palette), 0)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    row_bytes = ((size * bits + 31) // 32) * 4
    mask_bytes = ((size + 31) // 32) * 4
    image = b""
    for row in reversed(pixels):
        value = 0
        for p in row:
            value = (value << bits) | p
        image += value.to_bytes(size * bits // 8, "big").ljust(row_bytes, b"\0")
    mask = b"\0" * (mask_bytes * size)  # every pixel opaque
    return header + colours + image + mask


def png(pixels, palette):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    size = len(pixels)
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)  # 8-bit RGB
    rows = b"".join(b"\0" + b"".join(bytes(palette[p]) for p in row) for row in pixels)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


# --- The 32-bit images: the same picture, smoothed, on a transparent background.

RGB = {"axis": (0x00, 0x00, 0x00), "curve": (0xFF, 0x00, 0x00), "mark": (0x00, 0x00, 0xFF),
       "fill": (0xFF, 0xFF, 0x00)}
# Each pixel is the mean of SAMPLES x SAMPLES points inside it.
SAMPLES = 4
SMOOTH_SIZES_FOR_WINDOWS = [20, 24, 40, 48, 64, 256]
SMOOTH_SIZES_FOR_THEME = [16, 22, 24, 32, 48, 64, 128, 256]
# From this size up an image is stored in the .ico as PNG.
PNG_FROM = 256


def whole(x):
    """x rounded half up to a whole number of pixels."""
    return int(math.floor(x + 0.5))


def draw_smooth(size):
    """RGBA rows, row 0 at the top, of the picture that draw() makes at 32 x 32,
    in units of size / 32: the axes one unit wide, the curve two, the
    half-life's dashes one unit long. Widths are whole pixels, at least one,
    and the axes lie on pixel edges, so that small sizes stay sharp."""
    u = size / 32
    axis_width = max(1, whole(u))
    curve_width = max(1, whole(2 * u))
    dash = max(1, whole(u))
    axis_left = whole(3 * u)
    axis_bottom = size - whole(3 * u)  # the horizontal axis's lower edge
    axis_top = whole(2 * u)
    axis_right = size - whole(u)
    x0 = axis_left + axis_width / 2  # the curve starts where the axes meet
    y0 = axis_bottom - axis_width / 2
    height = 25 * u
    half_life = 7 * u
    x_end = size - 2 * u

    def on_line(c, width):
        """A line's centre near c, on a pixel centre for an odd width."""
        return math.floor(c) + 0.5 if width % 2 else float(whole(c))
    half_x = on_line(x0 + half_life, axis_width)
    half_y = on_line(y0 - height / 2, axis_width)
    k = math.log(0.5) / half_life

    def layer(x, y):
        """The topmost part of the picture at the point (x, y), or None."""
        if axis_left <= x < axis_left + axis_width and axis_top <= y < axis_bottom:
            return "axis"
        if axis_bottom - axis_width <= y < axis_bottom and axis_left <= x < axis_right:
            return "axis"
        if x0 <= x <= x_end:
            level = math.exp(k * (x - x0))
            curve_y = y0 - height * level
            slope = -height * k * level
            if abs(y - curve_y) <= curve_width / 2 * math.sqrt(1 + slope * slope) and y >= axis_top:
                return "curve"
            # Dashes from the lines' edges, which lie on pixel edges.
            if abs(y - half_y) < axis_width / 2 and axis_left + axis_width <= x < half_x:
                if int((x - axis_left - axis_width) // dash) % 2 == 0:
                    return "mark"
            mark_top = half_y - axis_width / 2
            if abs(x - half_x) < axis_width / 2 and mark_top <= y < axis_bottom - axis_width:
                if int((y - mark_top) // dash) % 2 == 0:
                    return "mark"
            if y > curve_y and y < axis_bottom - axis_width:
                return "fill"
        return None

    rows = []
    offsets = [(i + 0.5) / SAMPLES for i in range(SAMPLES)]
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0
            for oy in offsets:
                for ox in offsets:
                    part = layer(px + ox, py + oy)
                    if part is not None:
                        cr, cg, cb = RGB[part]
                        r, g, b, a = r + cr, g + cg, b + cb, a + 1
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((whole(r / a), whole(g / a), whole(b / a), whole(255 * a / SAMPLES ** 2)))
        rows.append(row)
    return rows


def png_rgba(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    size = len(rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    data = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9))
            + chunk(b"IEND", b""))


def bmp_rgba_entry(rows):
    """A 32-bit image of an .ico: BGRA rows from the bottom, then the AND mask,
    which marks the wholly transparent pixels for readers that ignore alpha."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    image = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_bytes = ((size + 31) // 32) * 4
    mask = b""
    for row in reversed(rows):
        value = 0
        for *_, a in row:
            value = (value << 1) | (a == 0)
        mask += value.to_bytes((size + 7) // 8, "big").ljust(mask_bytes, b"\0")
    return header + image + mask


def ico(entries):
    """entries: (size, colours, bits per pixel, image data)."""
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for size, colours, bits, data in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colours % 256, 0, 1, bits, len(data),
                           offset)
        offset += len(data)
    return out + b"".join(data for *_, data in entries)


def main():
    if sys.argv[1:2] == ["--png"]:
        size, file = int(sys.argv[2]), sys.argv[3]
        with open(file, "wb") as f:
            f.write(png_rgba(draw_smooth(size)))
        return
    entries = []
    for name, size, colours, palette, bits in IMAGES:
        pixels = draw(size, colours)
        with open(f"window/qt/icons/{name}.xpm", "w") as f:
            f.write(xpm(name, pixels, palette))
        entries.append((size, len(palette), bits, bmp_entry(pixels, palette, bits)))
    smooth = {size: draw_smooth(size)
              for size in sorted(set(SMOOTH_SIZES_FOR_WINDOWS + SMOOTH_SIZES_FOR_THEME))}
    for size in SMOOTH_SIZES_FOR_WINDOWS:
        data = png_rgba(smooth[size]) if size >= PNG_FROM else bmp_rgba_entry(smooth[size])
        entries.append((size, 0, 32, data))
    with open("window/win32/decay-calc.ico", "wb") as f:
        f.write(ico(entries))
    for size in SMOOTH_SIZES_FOR_THEME:
        with open(f"packaging/icons/decay-calc-{size}.png", "wb") as f:
            f.write(png_rgba(smooth[size]))


if __name__ == "__main__":
    main()
