#!/usr/bin/python3
"""Checks the installer's own executable: a 64-bit Windows program whose
version resource, in Japanese, gives the product (the window's title), its
version "1.00" (1.0.0.0) and its publisher, as Explorer's properties show them,
and whose manifest makes Windows ask for administrator rights (UAC) before it
starts: Wine runs every program as an administrator and shows no such prompt.

Usage: check_installer.py SETUP.EXE SOURCE-DIR PUBLISHER FORM1-JSON (form1_export json)
"""
import os
import sys
import unittest

import pefile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
from form1_description import exported_title  # noqa: E402
from pe_resources import (LANG_JAPANESE, RT_MANIFEST, VERSION_1_0_0_0, fixed_versions,  # noqa: E402
                          is_x64_gui, licence_copyright_line, resources, version_strings)

setup_path = ""
source_dir = ""
form1_json = ""
publisher = ""


class InstallerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(setup_path)

    def test_a_windows_program_for_x64(self):
        self.assertTrue(is_x64_gui(self.pe))

    def test_manifest_asks_for_administrator_rights(self):
        manifests = resources(self.pe, RT_MANIFEST)
        self.assertEqual(len(manifests), 1)
        self.assertIn('<requestedExecutionLevel level="requireAdministrator"',
                      manifests[0][2].decode("utf-8"))

    def test_version_numbers(self):
        self.assertEqual(fixed_versions(self.pe), (VERSION_1_0_0_0, VERSION_1_0_0_0))

    def test_version_strings_in_japanese(self):
        tables, translations = version_strings(self.pe)
        # One translation, Japanese; its string table is the one Explorer reads.
        self.assertEqual(len(translations), 1)
        language, codepage = translations[0]
        self.assertEqual(language, LANG_JAPANESE)
        self.assertEqual(list(tables), [f"{language:04x}{codepage:04x}"])
        strings = next(iter(tables.values()))
        title = exported_title(form1_json)
        self.assertEqual(strings["ProductName"], title)
        self.assertIn(title, strings["FileDescription"])
        self.assertEqual(strings["ProductVersion"], "1.00")
        self.assertEqual(strings["FileVersion"], "1.00")
        self.assertEqual(strings["CompanyName"], publisher)
        self.assertEqual(strings["OriginalFilename"], "decay-calc-1.00-setup.exe")
        self.assertEqual(strings["LegalCopyright"], licence_copyright_line(source_dir))


if __name__ == "__main__":
    setup_path, source_dir, publisher, form1_json = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1], verbosity=2)
