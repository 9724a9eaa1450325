#!/usr/bin/python3
"""Checks the built Windows program's resources and imports.

The version resource ("1.00", 1.0.0.0, Japanese, the window's title as the
product name), the icon group's three images, the manifest's DPI awareness,
and that the program imports only DLLs every Windows 10 has (COM's ole32 and
oleaut32 for what screen readers are told), nothing of UI Automation, which it
finds at run time since Windows 10 1607 lacks part of it, and neither log nor
pow from msvcrt.dll (mingw's own are linked, so that the digits are those the
tests have shown; Wine's msvcrt is not what Windows has).

Usage: check_exe.py DECAY-CALC.EXE SOURCE-DIR
"""
import struct
import sys
import unittest

import pefile

from form1_data import exported_title

LANG_JAPANESE = 0x0411
CODEPAGE_UNICODE = 1200
RT_ICON = pefile.RESOURCE_TYPE["RT_ICON"]
RT_GROUP_ICON = pefile.RESOURCE_TYPE["RT_GROUP_ICON"]
RT_VERSION = pefile.RESOURCE_TYPE["RT_VERSION"]
RT_MANIFEST = pefile.RESOURCE_TYPE["RT_MANIFEST"]
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "ole32.dll", "oleaut32.dll"}

exe_path = ""
source_dir = ""



class ExeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(exe_path)

    def resources(self, type_id):
        """(name id, language, data) of every resource of a type."""
        found = []
        for kind in self.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if kind.id != type_id:
                continue
            for name in kind.directory.entries:
                for language in name.directory.entries:
                    entry = language.data.struct
                    data = self.pe.get_data(entry.OffsetToData, entry.Size)
                    found.append((name.id, language.id, data))
        return found

    def test_every_resource_is_japanese(self):
        for kind in self.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            for name in kind.directory.entries:
                for language in name.directory.entries:
                    self.assertEqual(language.id, LANG_JAPANESE, f"resource type {kind.id}")

    def test_version_resource(self):
        self.assertEqual(len(self.resources(RT_VERSION)), 1)
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        one_zero = (0x0001_0000, 0x0000_0000)  # 1.0 and 0.0: 1,0,0,0
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), one_zero)
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), one_zero)
        tables = {}
        translations = []
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                for table in info.StringTable:
                    tables[table.LangID] = {k.decode(): v.decode() for k, v in table.entries.items()}
            if info.Key == b"VarFileInfo":
                for var in info.Var:
                    translations.append(var.entry[b"Translation"])
        self.assertEqual(list(tables), [b"041104B0"])
        strings = tables[b"041104B0"]
        title = exported_title()
        self.assertEqual(strings["FileVersion"], "1.00")
        self.assertEqual(strings["ProductVersion"], "1.00")
        self.assertEqual(strings["ProductName"], title)
        self.assertEqual(strings["FileDescription"], title)
        self.assertEqual(strings["OriginalFilename"], "decay-calc.exe")
        self.assertTrue(strings["CompanyName"])
        self.assertEqual(translations, [f"0x{LANG_JAPANESE:04x} 0x{CODEPAGE_UNICODE:04x}"])

    def test_icon_group_holds_the_three_images(self):
        groups = self.resources(RT_GROUP_ICON)
        self.assertEqual(len(groups), 1)
        data = groups[0][2]
        _, kind, count = struct.unpack_from("<HHH", data, 0)
        self.assertEqual((kind, count), (1, 3))
        images = {name: blob for name, _, blob in self.resources(RT_ICON)}
        found = []
        for i in range(count):
            width, height, colours, _, planes, bits, size, icon_id = struct.unpack_from(
                "<BBBBHHIH", data, 6 + 14 * i)
            # The image's own header, not only the directory, says its depth.
            header_bits = struct.unpack_from("<H", images[icon_id], 14)[0]
            self.assertEqual(bits, header_bits)
            self.assertEqual(size, len(images[icon_id]))
            found.append((width or 256, height or 256, bits))
        self.assertCountEqual(found, [(32, 32, 1), (32, 32, 4), (16, 16, 4)])

    def test_manifest_asks_for_per_monitor_dpi_and_common_controls_6(self):
        manifests = self.resources(RT_MANIFEST)
        self.assertEqual([name for name, _, _ in manifests], [1])  # read by CreateProcess
        text = manifests[0][2].decode("utf-8")
        self.assertIn("<dpiAwareness", text)
        self.assertIn("PerMonitorV2", text)
        self.assertIn('name="Microsoft.Windows.Common-Controls" version="6.0.0.0"', text)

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
        self.assertEqual(self.pe.FILE_HEADER.Machine, pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem,
                         pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])


if __name__ == "__main__":
    exe_path, source_dir = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
