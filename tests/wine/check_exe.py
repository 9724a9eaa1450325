#!/usr/bin/python3
"""Checks the built Windows program's resources and imports.

The version resource ("1.00", 1.0.0.0, Japanese, the window's title as the
product name, the licence's copyright line), the icon group's images (the
window's three pictures, and the same picture in 32 bits with transparency at
the sizes Windows asks for at higher DPIs, 256 x 256 as PNG), the manifest's
DPI awareness, the Windows version the header states, and that the program imports only DLLs every Windows 10 has
(COM's ole32 and oleaut32 for what screen readers are told), nothing of UI
Automation, which it finds at run time since Windows 10 1607 lacks part of it,
and neither log nor
pow from msvcrt.dll (mingw's own are linked, so that the digits are those the
tests have shown; Wine's msvcrt is not what Windows has).

Usage: check_exe.py DECAY-CALC.EXE SOURCE-DIR FORM1-JSON (form1_export json)
"""
import os
import sys
import unittest
from xml.etree import ElementTree

import pefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from form1_description import exported_title  # noqa: E402
from pe_resources import (CODEPAGE_UNICODE, LANG_JAPANESE, RT_MANIFEST, RT_VERSION,  # noqa: E402
                          VERSION_1_0_0_0, bmp_alpha_values, fixed_versions, icon_images,
                          is_x64_gui, licence_copyright_line, resource_languages, resources,
                          version_strings)

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll"}
# The three pictures the window has always had, and the sizes Windows asks
# for at 125 % to 200 % and in Explorer's large views: (size, bits, as PNG).
ICON_IMAGES = [(32, 1, False), (32, 4, False), (16, 4, False),
               (20, 32, False), (24, 32, False), (40, 32, False), (48, 32, False),
               (64, 32, False), (256, 32, True)]

DPI_AWARENESS_NS = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"
# What the header states: the program needs Windows 10 (version 1607, which
# the header cannot say; setup checks the build).
WINDOWS_10 = (10, 0)

exe_path = ""
source_dir = ""
form1_json = ""


class ExeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(exe_path)

    def test_every_resource_is_japanese(self):
        for kind, language in resource_languages(self.pe):
            self.assertEqual(language, LANG_JAPANESE, f"resource type {kind}")

    def test_version_resource(self):
        self.assertEqual(len(resources(self.pe, RT_VERSION)), 1)
        self.assertEqual(fixed_versions(self.pe), (VERSION_1_0_0_0, VERSION_1_0_0_0))
        tables, translations = version_strings(self.pe)
        self.assertEqual(list(tables), ["041104b0"])
        strings = tables["041104b0"]
        title = exported_title(form1_json)
        self.assertEqual(strings["FileVersion"], "1.00")
        self.assertEqual(strings["ProductVersion"], "1.00")
        self.assertEqual(strings["ProductName"], title)
        self.assertEqual(strings["FileDescription"], title)
        self.assertEqual(strings["OriginalFilename"], "decay-calc.exe")
        self.assertEqual(strings["LegalCopyright"], licence_copyright_line(source_dir))
        self.assertTrue(strings["CompanyName"])
        self.assertEqual(translations, [(LANG_JAPANESE, CODEPAGE_UNICODE)])

    def test_icon_images(self):
        images = icon_images(self.pe)
        for image in images:
            self.assertEqual(image.problems, "", f"{image.width} x {image.height}")
        self.assertCountEqual([(i.width, i.bits, i.png) for i in images], ICON_IMAGES)
        for image in images:
            self.assertEqual(image.width, image.height)

    def test_32_bit_images_are_transparent_around_the_picture(self):
        for image in icon_images(self.pe):
            if image.bits == 32 and not image.png:
                alphas = bmp_alpha_values(image.data)
                self.assertIn(0, alphas, f"{image.width} x {image.width}: no transparent pixel")
                self.assertIn(255, alphas, f"{image.width} x {image.width}: no opaque pixel")

    def test_manifest_asks_for_per_monitor_dpi_and_common_controls_6(self):
        manifests = resources(self.pe, RT_MANIFEST)
        self.assertEqual([name for name, _, _ in manifests], [1])  # read by CreateProcess
        text = manifests[0][2].decode("utf-8")
        # Windows takes the first value of the list that it knows: 1607
        # knows PerMonitor, not PerMonitorV2 (1703).
        awareness = ElementTree.fromstring(text).findall(f".//{{{DPI_AWARENESS_NS}}}dpiAwareness")
        self.assertEqual([e.text for e in awareness], ["PerMonitorV2, PerMonitor"])
        self.assertIn('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"', text)

    def test_header_states_windows_10(self):
        header = self.pe.OPTIONAL_HEADER
        self.assertEqual((header.MajorOperatingSystemVersion, header.MinorOperatingSystemVersion),
                         WINDOWS_10)
        self.assertEqual((header.MajorSubsystemVersion, header.MinorSubsystemVersion), WINDOWS_10)

    def test_imports_only_system_dlls(self):
        dlls = {entry.dll.decode().lower() for entry in self.pe.DIRECTORY_ENTRY_IMPORT}
        self.assertLessEqual(dlls, SYSTEM_DLLS)

    def test_ui_automation_is_found_at_run_time_not_imported(self):
        for entry in self.pe.DIRECTORY_ENTRY_IMPORT:
            names = {imp.name.decode() for imp in entry.imports if imp.name}
            self.assertFalse({n for n in names if n.startswith("Uia")}, entry.dll.decode())

    def test_log_and_pow_are_linked_not_imported(self):
        for entry in self.pe.DIRECTORY_ENTRY_IMPORT:
            names = {imp.name.decode() for imp in entry.imports if imp.name}
            self.assertFalse(names & {"log", "pow", "_log", "_pow"}, entry.dll.decode())

    def test_randomised_addresses_and_no_executable_data(self):
        flags = self.pe.OPTIONAL_HEADER.DllCharacteristics
        for name in ("IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE",
                     "IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA",
                     "IMAGE_DLLCHARACTERISTICS_NX_COMPAT"):
            self.assertTrue(flags & pefile.DLL_CHARACTERISTICS[name], name)
        # Without relocations the loader cannot move the program.
        self.assertTrue(self.pe.OPTIONAL_HEADER.DATA_DIRECTORY[5].Size, "no base relocations")

    def test_a_windows_program_for_x64(self):
        self.assertTrue(is_x64_gui(self.pe))


if __name__ == "__main__":
    exe_path, source_dir, form1_json = sys.argv[1], sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
