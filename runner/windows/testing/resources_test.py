#!/usr/bin/env python3
"""The cross-built talvaris.exe and the stand-in library read back by independent readers.

  resources_test.py BUILD_DIR SOURCE_DIR

The icon group 101 (wrestool, icotool), the version block and the import table (pefile), the manifest
(xmllint over the XML wrestool extracts), the stand-in's exports (pefile against the embedding header).
Exits 77 (CTest's skip) and says so when a reader is missing.
"""

import re
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SKIP = 77
CROSS_COMPILER = "x86_64-w64-mingw32-g++-posix"
BUILD = SOURCE = None


def version_setting():
    """The build's one version setting (cmake/TalvarisVersion.cmake)."""
    text = (SOURCE / "cmake" / "TalvarisVersion.cmake").read_text()
    release = re.search(r"set\(TALVARIS_RELEASE_VERSION ([0-9.]+)\)", text).group(1)
    build = re.search(r"set\(TALVARIS_BUILD_NUMBER ([0-9]+)\)", text).group(1)
    return release, build


class Resources(unittest.TestCase):

    def setUp(self):
        self.exe = BUILD / "talvaris.exe"
        self.work = Path(tempfile.mkdtemp(prefix="resources-", dir=BUILD))

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def extract(self, kind, name):
        out = self.work / f"{kind}-{name}.bin"
        raw = ["--raw"] if kind == 24 else []
        data = subprocess.run(["wrestool", "-x", *raw, f"--type={kind}", f"--name={name}", str(self.exe)],
                              check=True, capture_output=True).stdout
        self.assertTrue(data, f"no resource {kind}/{name}")
        out.write_bytes(data)
        return out

    def test_icon_group_101_holds_256_48_32_16(self):
        listing = subprocess.run(["wrestool", "-l", str(self.exe)], check=True, capture_output=True, text=True).stdout
        self.assertRegex(listing, r"--type=14 --name=101 ")
        icon = self.extract(14, 101)
        sizes = subprocess.run(["icotool", "-l", str(icon)], check=True, capture_output=True, text=True).stdout
        widths = sorted({int(w) for w in re.findall(r"--width=(\d+)", sizes)}, reverse=True)
        self.assertEqual(widths, [256, 48, 32, 16])
        for width in (256, 48, 32, 16):
            self.assertRegex(sizes, rf"--width={width} --height={width} ")

    def test_version_block(self):
        import pefile
        release, build = version_setting()
        pe = pefile.PE(str(self.exe))
        strings = {}
        translations = []
        for info in pe.FileInfo[0]:
            if info.Key == b"StringFileInfo":
                for table in info.StringTable:
                    self.assertEqual(table.LangID.lower(), b"040904e4")
                    strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
            if info.Key == b"VarFileInfo":
                for var in info.Var:
                    translations += var.entry.values()
        product = f"{release}+{build}"
        for key, value in {"CompanyName": "Talvaris", "FileDescription": "Talvaris", "ProductName": "Talvaris",
                           "InternalName": "talvaris", "OriginalFilename": "talvaris.exe", "FileVersion": product,
                           "ProductVersion": product}.items():
            self.assertEqual(strings.get(key), value, key)
        self.assertIn("0x0409 0x04e4", [t.lower() for t in translations])
        numbers = [int(n) for n in release.split(".")] + [int(build)]
        fixed = pe.VS_FIXEDFILEINFO[0]
        for ms, ls in ((fixed.FileVersionMS, fixed.FileVersionLS), (fixed.ProductVersionMS, fixed.ProductVersionLS)):
            self.assertEqual([ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF], numbers)

    def test_import_table_holds_only_system_libraries(self):
        import pefile
        pe = pefile.PE(str(self.exe))
        self.assertEqual(pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])
        self.assertEqual(pe.FILE_HEADER.Machine, pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"])
        imports = {entry.dll.decode().lower(): {i.name.decode() for i in entry.imports if i.name}
                   for entry in pe.DIRECTORY_ENTRY_IMPORT}
        # The engine library is loaded by its full path, never bound by name; no compiler runtime library.
        self.assertNotIn("talvaris_engine.dll", imports)
        for runtime in ("libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"):
            self.assertNotIn(runtime, imports)
        for dll, names in {"kernel32.dll": {"LoadLibraryExW", "GetModuleFileNameW", "SetDllDirectoryW", "AttachConsole"},
                           "user32.dll": {"CreateWindowExW", "GetMessageW", "MessageBoxW"},
                           "ole32.dll": {"CoInitializeEx", "CoUninitialize"},
                           "dwmapi.dll": {"DwmSetWindowAttribute"},
                           "advapi32.dll": {"RegGetValueW"}}.items():
            self.assertIn(dll, imports)
            self.assertLessEqual(names, imports[dll], dll)

    def test_manifest(self):
        manifest = self.extract(24, 1)
        xml = self.work / "manifest.xml"
        xml.write_bytes(manifest.read_bytes())

        def query(xpath):
            return subprocess.run(["xmllint", "--xpath", xpath, str(xml)], check=True, capture_output=True,
                                  text=True).stdout.strip()

        level = "//*[local-name()='requestedExecutionLevel']"
        self.assertEqual(query(f"string({level}/@level)"), "asInvoker")
        self.assertEqual(query(f"string({level}/@uiAccess)"), "false")
        self.assertEqual(query("normalize-space(//*[local-name()='dpiAwareness'])"), "PerMonitorV2")
        self.assertEqual(query("string(//*[local-name()='supportedOS']/@Id)"), "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")
        release, build = version_setting()
        self.assertEqual(query("string(//*[local-name()='assemblyIdentity']/@version)"), f"{release}.{build}")

    def test_standin_exports_the_whole_embedding_interface(self):
        import pefile
        header = (SOURCE / "runner" / "embedding" / "talvaris_embedding.h").read_text()
        calls = set(re.findall(r"TALVARIS_EMBEDDING_EXPORT[^;]*?\b(talvaris\w+)\(", header, re.S))
        self.assertIn("talvarisViewControllerCreate", calls)
        pe = pefile.PE(str(BUILD / "talvaris_engine.dll"))
        exported = {symbol.name.decode() for symbol in pe.DIRECTORY_ENTRY_EXPORT.symbols if symbol.name}
        self.assertLessEqual(calls, exported)


def main():
    global BUILD, SOURCE
    BUILD, SOURCE = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    missing = [tool for tool in ("wrestool", "icotool", "xmllint") if shutil.which(tool) is None]
    try:
        import pefile  # noqa: F401
    except ImportError:
        missing.append("python3-pefile")
    if missing:
        print(f"SKIPPED: the resource check needs {', '.join(missing)} (scripts/setup installs them)")
        return SKIP
    if not (BUILD / "talvaris.exe").exists():
        if shutil.which(CROSS_COMPILER) is None:
            print(f"SKIPPED: no cross-build to check ({CROSS_COMPILER} is not installed; scripts/setup installs it)")
            return SKIP
        print(f"{BUILD}/talvaris.exe is missing: the cross-build failed", file=sys.stderr)
        return 1
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(Resources)
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
