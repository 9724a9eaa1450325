#!/usr/bin/python3
"""Checks the installer's own executable: a 64-bit Windows program whose
version resource, in Japanese, gives the product (the window's title), its
version "1.00" (1.0.0.0) and its publisher, as Explorer's properties show them,
and whose manifest makes Windows ask for administrator rights (UAC) before it
starts: Wine runs every program as an administrator and shows no such prompt.

Usage: check_installer.py SETUP.EXE SOURCE-DIR PUBLISHER
"""
import sys
import unittest

import pefile

from form1_data import exported_title

LANG_JAPANESE = 0x0411
RT_MANIFEST = pefile.RESOURCE_TYPE["RT_MANIFEST"]

setup_path = ""
source_dir = ""
publisher = ""



class InstallerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(setup_path)

    def test_a_windows_program_for_x64(self):
        self.assertEqual(self.pe.FILE_HEADER.Machine,
                         pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem,
                         pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])

    def test_manifest_asks_for_administrator_rights(self):
        manifests = []
        for kind in self.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if kind.id != RT_MANIFEST:
                continue
            for name in kind.directory.entries:
                for language in name.directory.entries:
                    entry = language.data.struct
                    manifests.append(self.pe.get_data(entry.OffsetToData, entry.Size))
        self.assertEqual(len(manifests), 1)
        self.assertIn('<requestedExecutionLevel level="requireAdministrator"',
                      manifests[0].decode("utf-8"))

    def test_version_numbers(self):
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        one_zero = (0x0001_0000, 0x0000_0000)  # 1.0 and 0.0: 1.0.0.0
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), one_zero)
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), one_zero)

    def test_version_strings_in_japanese(self):
        tables = {}
        translations = []
        for info in self.pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                for table in info.StringTable:
                    tables[table.LangID.decode().lower()] = {
                        k.decode(): v.decode() for k, v in table.entries.items()}
            if info.Key == b"VarFileInfo":
                for var in info.Var:
                    translations.append(var.entry[b"Translation"])
        # One translation, Japanese; its string table is the one Explorer reads.
        self.assertEqual(len(translations), 1)
        language, codepage = (int(part, 16) for part in translations[0].split())
        self.assertEqual(language, LANG_JAPANESE)
        self.assertEqual(list(tables), [f"{language:04x}{codepage:04x}"])
        strings = next(iter(tables.values()))
        title = exported_title()
        self.assertEqual(strings["ProductName"], title)
        self.assertIn(title, strings["FileDescription"])
        self.assertEqual(strings["ProductVersion"], "1.00")
        self.assertEqual(strings["FileVersion"], "1.00")
        self.assertEqual(strings["CompanyName"], publisher)
        self.assertEqual(strings["OriginalFilename"], "decay-calc-1.00-setup.exe")


if __name__ == "__main__":
    setup_path, source_dir, publisher = sys.argv[1], sys.argv[2], sys.argv[3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
