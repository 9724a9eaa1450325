#!/usr/bin/python3
"""Writes the winget and Scoop manifests of a release's Windows files.

In OUT-DIR, beside decay-calc-VERSION-setup.exe and decay-calc-VERSION-win64.zip,
which RELEASE-URL (ending in "/") is the address of:
  winget/manifests/d/decay-calc/decay-calc/VERSION/
    decay-calc.decay-calc.yaml                the version manifest
    decay-calc.decay-calc.installer.yaml      setup (nullsoft, per machine) and
                                              the zip (a portable program)
    decay-calc.decay-calc.locale.ja-JP.yaml   the names and description
  decay-calc.json                             the Scoop manifest, for the zip
The facts come from their one home: the title and publisher from setup's own
version resource, its exit codes and uninstall key's name from
packaging/windows/decay-calc.nsi, the description from the zip's read-me
(packaging/windows/README.txt.in), the licence from the AppStream metadata.
Every string is written double-quoted, hashes too: YAML reads an all-digit
hash as a number.

Usage: windows-manifests.py OUT-DIR RELEASE-URL VERSION
"""
import hashlib
import json
import os
import re
import sys

import pefile

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PACKAGE_IDENTIFIER = "decay-calc.decay-calc"
MANIFEST_VERSION = "1.6.0"
LOCALE = "ja-JP"
# Windows 10 version 1607, which setup checks for (its MINIMUM_WINDOWS_BUILD).
MINIMUM_OS_VERSION = "10.0.14393.0"
# winget's names for setup's exit codes (decay-calc.nsi's EXIT_* defines).
RETURN_RESPONSES = {"EXIT_PROGRAM_RUNNING": "packageInUse",
                    "EXIT_OLD_WINDOWS": "systemNotSupported"}


def source_text(path):
    with open(os.path.join(SOURCE_DIR, path), encoding="utf-8") as f:
        return f.read()


def nsis_facts():
    """The uninstall key's name and the exit codes by their define's name."""
    text = source_text("packaging/windows/decay-calc.nsi")
    defines = dict(re.findall(r'^!define (\w+) "?([^"\n]*)"?$', text, re.M))
    if int(defines["MINIMUM_WINDOWS_BUILD"]) != int(MINIMUM_OS_VERSION.split(".")[2]):
        raise SystemExit("setup's MINIMUM_WINDOWS_BUILD is not MINIMUM_OS_VERSION's build")
    product_code = defines["UNINSTALL_KEY"].rsplit("\\", 1)[1]
    codes = {name: int(defines[name]) for name in RETURN_RESPONSES}
    return product_code, codes


def version_strings(path):
    pe = pefile.PE(path, fast_load=False)
    strings = {}
    for info in getattr(pe, "FileInfo", []):
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                for key, value in table.entries.items():
                    strings[key.decode()] = value.decode()
    pe.close()
    return strings


def description():
    lines = [line.strip() for line in source_text("packaging/windows/README.txt.in").splitlines()]
    return next(line for line in lines[1:] if line)


def licence():
    return re.search(r"<project_license>([^<]+)</project_license>",
                     source_text("packaging/decay-calc.metainfo.xml.in")).group(1)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest().upper()


def yaml_value(value):
    if isinstance(value, int):
        return str(value)
    return json.dumps(value, ensure_ascii=False)


def yaml_lines(value, indent=""):
    """YAML for nested dicts and lists of them, strings always quoted."""
    lines = []
    if isinstance(value, dict):
        for key, item in value.items():
            if isinstance(item, (dict, list)):
                lines.append(f"{indent}{key}:")
                lines.extend(yaml_lines(item, indent + "  "))
            else:
                lines.append(f"{indent}{key}: {yaml_value(item)}")
    else:
        for item in value:
            if isinstance(item, dict):
                first, *rest = yaml_lines(item, indent + "  ")
                lines.append(f"{indent}- {first[len(indent) + 2:]}")
                lines.extend(rest)
            else:
                lines.append(f"{indent}- {yaml_value(item)}")
    return lines


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    out, url, version = sys.argv[1:4]
    if not re.match(r"^https?://.+/$", url):
        raise SystemExit(f"the release's address should be http(s) and end in /: {url}")
    setup_name = f"decay-calc-{version}-setup.exe"
    zip_name = f"decay-calc-{version}-win64.zip"
    setup, archive = os.path.join(out, setup_name), os.path.join(out, zip_name)
    strings = version_strings(setup)
    product_code, codes = nsis_facts()
    identity = {"PackageIdentifier": PACKAGE_IDENTIFIER, "PackageVersion": version}
    manifest_tail = {"ManifestVersion": MANIFEST_VERSION}
    header = f"# Written by make release (scripts/windows-manifests.py) for {url}\n"

    folder = os.path.join(out, "winget", "manifests", "d", "decay-calc", "decay-calc", version)
    version_manifest = {**identity, "DefaultLocale": LOCALE, "ManifestType": "version",
                        **manifest_tail}
    installer_manifest = {
        **identity,
        "MinimumOSVersion": MINIMUM_OS_VERSION,
        "Installers": [
            {"Architecture": "x64", "InstallerType": "nullsoft", "Scope": "machine",
             "InstallerUrl": url + setup_name, "InstallerSha256": sha256(setup),
             "ProductCode": product_code, "ElevationRequirement": "elevatesSelf",
             "ExpectedReturnCodes": [
                 {"InstallerReturnCode": codes[name], "ReturnResponse": response}
                 for name, response in RETURN_RESPONSES.items()]},
            {"Architecture": "x64", "InstallerType": "zip", "NestedInstallerType": "portable",
             "NestedInstallerFiles": [{"RelativeFilePath": "decay-calc.exe",
                                       "PortableCommandAlias": "decay-calc"}],
             "InstallerUrl": url + zip_name, "InstallerSha256": sha256(archive)},
        ],
        "ManifestType": "installer", **manifest_tail}
    locale_manifest = {
        **identity, "PackageLocale": LOCALE, "Publisher": strings["CompanyName"],
        "PackageName": strings["ProductName"], "License": licence(),
        "ShortDescription": description(), "ManifestType": "defaultLocale", **manifest_tail}
    for suffix, manifest in (("", version_manifest), (".installer", installer_manifest),
                             (f".locale.{LOCALE}", locale_manifest)):
        write(os.path.join(folder, f"{PACKAGE_IDENTIFIER}{suffix}.yaml"),
              header + "\n".join(yaml_lines(manifest)) + "\n")

    scoop = {
        "version": version,
        "description": description(),
        "homepage": url,
        "license": licence(),
        "architecture": {"64bit": {"url": url + zip_name, "hash": sha256(archive).lower()}},
        "bin": "decay-calc.exe",
        "shortcuts": [["decay-calc.exe", strings["ProductName"]]],
    }
    write(os.path.join(out, "decay-calc.json"),
          json.dumps(scoop, ensure_ascii=False, indent=4) + "\n")


if __name__ == "__main__":
    main()
