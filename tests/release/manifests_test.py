#!/usr/bin/python3
"""The winget and Scoop manifests that make release writes
(scripts/windows-manifests.py), for the build's setup and zip: each has the
fields its published schema requires, in the forms the schema allows
(winget's manifest schemas 1.6.0, Scoop's schema.json, written here as
checks), every hash is its file's, every address the release's, and every
hash is quoted (YAML reads an all-digit hash as a number, which winget
refuses).

Usage: manifests_test.py SOURCE-DIR SETUP.EXE ZIP
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import yaml

URL = "https://example.invalid/1.00/"
VERSION = "1.00"
FOLDER = os.path.join("winget", "manifests", "d", "decay-calc", "decay-calc", VERSION)
IDENTIFIER = "decay-calc.decay-calc"

# What each winget manifest type requires (its schema's "required"), and the
# patterns of the fields whose form the schema fixes.
WINGET_REQUIRED = {
    "version": ["PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType",
                "ManifestVersion"],
    "installer": ["PackageIdentifier", "PackageVersion", "Installers", "ManifestType",
                  "ManifestVersion"],
    "defaultLocale": ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher",
                      "PackageName", "License", "ShortDescription", "ManifestType",
                      "ManifestVersion"],
}
WINGET_INSTALLER_REQUIRED = ["Architecture", "InstallerType", "InstallerUrl", "InstallerSha256"]
WINGET_PATTERNS = {
    "PackageIdentifier": r"^[^.\s\\/:*?\"<>|\x01-\x1f]{1,32}(\.[^.\s\\/:*?\"<>|\x01-\x1f]{1,32}){1,7}$",
    "PackageVersion": r"^[^\\/:*?\"<>|\x01-\x1f]+$",
    "PackageLocale": r"^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$",
    "DefaultLocale": r"^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$",
    "ManifestVersion": r"^(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])"
                       r"(\.(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])){2}$",
    "MinimumOSVersion": r"^(0|[1-9][0-9]{0,4})(\.(0|[1-9][0-9]{0,4})){0,3}$",
    "InstallerUrl": r"^([Hh][Tt][Tt][Pp][Ss]?)://.+$",
    "InstallerSha256": r"^[A-Fa-f0-9]{64}$",
}
WINGET_LENGTHS = {"PackageVersion": 128, "Publisher": 256, "PackageName": 256, "License": 512,
                  "ShortDescription": 256, "ProductCode": 255, "InstallerUrl": 2048}
WINGET_ENUMS = {
    "Architecture": {"x86", "x64", "arm", "arm64", "neutral"},
    "InstallerType": {"msix", "msi", "appx", "exe", "zip", "inno", "nullsoft", "wix", "burn",
                      "pwa", "portable"},
    "NestedInstallerType": {"msix", "msi", "appx", "exe", "inno", "nullsoft", "wix", "burn",
                            "portable"},
    "Scope": {"user", "machine"},
    "ElevationRequirement": {"elevationRequired", "elevationProhibited", "elevatesSelf"},
    "ReturnResponse": {"packageInUse", "packageInUseByApplication", "installInProgress",
                       "fileInUse", "missingDependency", "diskFull", "insufficientMemory",
                       "invalidParameter", "noNetwork", "contactSupport",
                       "rebootRequiredToFinish", "rebootRequiredForInstall", "rebootInitiated",
                       "cancelledByUser", "alreadyInstalled", "downgrade", "blockedByPolicy",
                       "systemNotSupported", "custom"},
}
# Scoop's schema: version required; the download as url and hash, at the
# top or for each architecture; a hash is hex SHA-256 or names its kind.
SCOOP_REQUIRED = ["version", "description", "homepage", "license"]
SCOOP_HASH = r"^([a-fA-F0-9]{64}|(sha1|sha256|sha512|md5):[a-fA-F0-9]+)$"

source_dir = setup_path = zip_path = ""


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class ManifestsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp()
        cls.files = {}
        for path in (setup_path, zip_path):
            shutil.copy(path, cls.out)
            cls.files[URL + os.path.basename(path)] = sha256(path)
        subprocess.run([sys.executable, "-B", os.path.join(source_dir, "scripts",
                                                            "windows-manifests.py"),
                        cls.out, URL, VERSION], check=True)
        cls.winget = {}
        cls.winget_text = {}
        for name in sorted(os.listdir(os.path.join(cls.out, FOLDER))):
            with open(os.path.join(cls.out, FOLDER, name), encoding="utf-8") as f:
                cls.winget_text[name] = f.read()
            cls.winget[name] = yaml.safe_load(cls.winget_text[name])
        with open(os.path.join(cls.out, "decay-calc.json"), encoding="utf-8") as f:
            cls.scoop = json.load(f)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out)

    def check_fields(self, fields, where):
        for key, value in fields.items():
            if key in WINGET_PATTERNS:
                self.assertIsInstance(value, str, f"{where}: {key}")
                self.assertRegex(value, WINGET_PATTERNS[key], f"{where}: {key}")
            if key in WINGET_LENGTHS:
                self.assertLessEqual(len(value), WINGET_LENGTHS[key], f"{where}: {key}")
                self.assertGreaterEqual(len(value), 1, f"{where}: {key}")
            if key in WINGET_ENUMS:
                self.assertIn(value, WINGET_ENUMS[key], f"{where}: {key}")

    def test_the_three_winget_manifests(self):
        self.assertEqual(sorted(self.winget),
                         [f"{IDENTIFIER}.installer.yaml", f"{IDENTIFIER}.locale.ja-JP.yaml",
                          f"{IDENTIFIER}.yaml"])
        types = sorted(m["ManifestType"] for m in self.winget.values())
        self.assertEqual(types, sorted(WINGET_REQUIRED))

    def test_winget_required_fields_and_forms(self):
        for name, manifest in self.winget.items():
            kind = manifest["ManifestType"]
            for key in WINGET_REQUIRED[kind]:
                self.assertIn(key, manifest, f"{name}: {key}")
            self.check_fields(manifest, name)
            self.assertEqual(manifest["PackageIdentifier"], IDENTIFIER)
            self.assertEqual(manifest["PackageVersion"], VERSION)

    def test_winget_installers(self):
        installer = self.winget[f"{IDENTIFIER}.installer.yaml"]
        by_type = {}
        for entry in installer["Installers"]:
            for key in WINGET_INSTALLER_REQUIRED:
                self.assertIn(key, entry)
            self.check_fields(entry, entry["InstallerType"])
            for code in entry.get("ExpectedReturnCodes", []):
                self.assertIsInstance(code["InstallerReturnCode"], int)
                self.assertNotEqual(code["InstallerReturnCode"], 0)
                self.check_fields(code, "ExpectedReturnCodes")
            by_type[entry["InstallerType"]] = entry
        setup = by_type["nullsoft"]
        self.assertEqual(setup["Scope"], "machine")
        # The uninstall key's name, as the installer's tests read it.
        self.assertEqual(setup["ProductCode"], "decay-calc")
        self.assertEqual({c["InstallerReturnCode"]: c["ReturnResponse"]
                          for c in setup["ExpectedReturnCodes"]},
                         {32: "packageInUse", 1150: "systemNotSupported"})
        self.assertEqual(installer["MinimumOSVersion"], "10.0.14393.0")
        archive = by_type["zip"]
        self.assertEqual(archive["NestedInstallerType"], "portable")
        self.assertEqual([f["RelativeFilePath"] for f in archive["NestedInstallerFiles"]],
                         ["decay-calc.exe"])

    def test_every_winget_hash_is_its_file_and_quoted(self):
        installers = self.winget[f"{IDENTIFIER}.installer.yaml"]["Installers"]
        self.assertEqual({e["InstallerUrl"]: e["InstallerSha256"].lower() for e in installers},
                         self.files)
        text = self.winget_text[f"{IDENTIFIER}.installer.yaml"]
        hashes = re.findall(r"^\s*InstallerSha256:\s*(.*)$", text, re.M)
        self.assertEqual(len(hashes), len(installers))
        for written in hashes:
            self.assertRegex(written, r'^"[0-9A-Fa-f]{64}"$')

    def test_scoop_manifest(self):
        for key in SCOOP_REQUIRED:
            self.assertIn(key, self.scoop)
            self.assertIsInstance(self.scoop[key], str, key)
        self.assertEqual(self.scoop["version"], VERSION)
        downloads = self.scoop["architecture"]["64bit"]
        self.assertRegex(downloads["hash"], SCOOP_HASH)
        self.assertEqual({downloads["url"]: downloads["hash"].lower()},
                         {URL + os.path.basename(zip_path): sha256(zip_path)})
        self.assertEqual(self.scoop["bin"], "decay-calc.exe")


if __name__ == "__main__":
    source_dir, setup_path, zip_path = sys.argv[1:4]
    unittest.main(argv=sys.argv[:1], verbosity=2)
