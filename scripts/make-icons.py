#!/usr/bin/env python3
"""Draws the program's icon, a decay curve over two axes with its half-life
marked, in the three images the program carries: 32 x 32 in two colours and
32 x 32 and 16 x 16 in the 16 standard colours. Writes them as XPM for the
window, as one .ico for a Windows build, and the 16-colour ones as PNG for the
desktop's icon theme. Run it from the repository's root after changing the
picture; its output is committed."""
import struct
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


def ico(images):
    entries = [(len(px), len(pal), bmp_entry(px, pal, bits)) for px, pal, bits in images]
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for size, colours, data in entries:
        out += struct.pack("<BBBBHHII", size, size, colours % 256, 0, 1, 0, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, _, data in entries)


if __name__ == "__main__":
    drawn = []
    for name, size, colours, palette, bits in IMAGES:
        pixels = draw(size, colours)
        with open(f"window/icons/{name}.xpm", "w") as f:
            f.write(xpm(name, pixels, palette))
        drawn.append((pixels, palette, bits))
        if bits == 4:
            with open(f"packaging/icons/{name}.png", "wb") as f:
                f.write(png(pixels, palette))
    with open("app/decay-calc.ico", "wb") as f:
        f.write(ico(drawn))
