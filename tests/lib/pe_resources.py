"""What the checks of a Windows executable read from it with pefile: its
resources by type, its version resource, and whether it is a 64-bit GUI
program. Shared by tests/wine/check_exe.py (the program) and
tests/wine/check_installer.py (its installer)."""

import collections
import struct

import pefile

LANG_JAPANESE = 0x0411
CODEPAGE_UNICODE = 1200
RT_ICON = pefile.RESOURCE_TYPE["RT_ICON"]
RT_GROUP_ICON = pefile.RESOURCE_TYPE["RT_GROUP_ICON"]
RT_VERSION = pefile.RESOURCE_TYPE["RT_VERSION"]
RT_MANIFEST = pefile.RESOURCE_TYPE["RT_MANIFEST"]
# 1.0.0.0 as the fixed version's two halves: 1.0 and 0.0.
VERSION_1_0_0_0 = (0x0001_0000, 0x0000_0000)
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def licence_copyright_line(source_dir):
    """The licence's copyright line, which both version resources carry as
    LegalCopyright."""
    with open(f"{source_dir}/LICENSE", encoding="utf-8") as licence:
        return next(line.rstrip("\n") for line in licence if line.startswith("Copyright "))


def resources(pe, type_id):
    """(name id, language id, data) of every resource of a type."""
    found = []
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != type_id:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                entry = language.data.struct
                found.append((name.id, language.id, pe.get_data(entry.OffsetToData, entry.Size)))
    return found


def resource_languages(pe):
    """(type id, language id) of every resource."""
    return [(kind.id, language.id)
            for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries
            for name in kind.directory.entries
            for language in name.directory.entries]


def fixed_versions(pe):
    """The fixed file and product versions, each as its (MS, LS) halves."""
    fixed = pe.VS_FIXEDFILEINFO[0]
    return ((fixed.FileVersionMS, fixed.FileVersionLS),
            (fixed.ProductVersionMS, fixed.ProductVersionLS))


def version_strings(pe):
    """The version resource's string tables, by their key in lower case
    ("041104b0"), each a dict of its texts; and its translations as
    (language, code page) pairs."""
    tables = {}
    translations = []
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                tables[table.LangID.decode().lower()] = {
                    key.decode(): value.decode() for key, value in table.entries.items()}
        if info.Key == b"VarFileInfo":
            for var in info.Var:
                language, codepage = var.entry[b"Translation"].split()
                translations.append((int(language, 16), int(codepage, 16)))
    return tables, translations


def is_x64_gui(pe):
    return (pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"]
            and pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])


# An image of an icon: its size and depth as its own header gives them,
# whether it is stored as PNG, what disagrees with the icon group's entry for
# it (empty when nothing does), and its data.
IconImage = collections.namedtuple("IconImage", "width height bits png problems data")


def icon_images(pe):
    """The images of the one icon group, as IconImage."""
    (_, _, group), = resources(pe, RT_GROUP_ICON)
    _, kind, count = struct.unpack_from("<HHH", group, 0)
    if kind != 1:
        raise ValueError(f"icon group of type {kind}")
    images = {name: data for name, _, data in resources(pe, RT_ICON)}
    found = []
    for i in range(count):
        width, height, _, _, _, bits, size, icon_id = struct.unpack_from(
            "<BBBBHHIH", group, 6 + 14 * i)
        data = images[icon_id]
        problems = []
        if size != len(data):
            problems.append(f"directory gives {size} bytes, image has {len(data)}")
        if data.startswith(PNG_SIGNATURE):
            own_width, own_height, depth, colour_type = struct.unpack_from(">IIBB", data, 16)
            # Colour type 6 is RGBA.
            own_bits = depth * 4 if colour_type == 6 else depth
            is_png = True
        else:
            own_width, double_height, _, own_bits = struct.unpack_from("<iiHH", data, 4)
            own_height = double_height // 2  # the image and its AND mask
            is_png = False
        if (width or 256, height or 256, bits) != (own_width, own_height, own_bits):
            problems.append(f"directory gives {width}x{height}x{bits}, "
                            f"image {own_width}x{own_height}x{own_bits}")
        found.append(IconImage(own_width, own_height, own_bits, is_png, "; ".join(problems), data))
    return found


def bmp_alpha_values(data):
    """The alpha values of a 32-bit BMP image of an icon, as a set."""
    width, double_height = struct.unpack_from("<ii", data, 4)
    header_size = struct.unpack_from("<I", data, 0)[0]
    pixels = data[header_size:header_size + width * (double_height // 2) * 4]
    return set(pixels[3::4])
