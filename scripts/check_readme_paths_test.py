#!/usr/bin/env python3
"""Cases of scripts/check-readme-paths: which named paths it refuses and which it lets through."""

import importlib.machinery
import importlib.util
import pathlib
import tempfile
import unittest

_path = pathlib.Path(__file__).resolve().parent / "check-readme-paths"
_loader = importlib.machinery.SourceFileLoader("check_readme_paths", str(_path))
_spec = importlib.util.spec_from_loader("check_readme_paths", _loader)
check = importlib.util.module_from_spec(_spec)
_loader.exec_module(check)

# (name, a README line, the missing paths reported)
CASES = [
    ("an existing file", "The entry: `src/modules/m/m_module.cpp`.", []),
    ("an existing folder", "Layers under src/modules/m/data/.", []),
    ("a missing code span", "Adapters in `src/modules/m/store.cpp`.", ["src/modules/m/store.cpp"]),
    ("a missing bare path", "devices' shared repositories (src/repositories).", ["src/repositories"]),
    ("a missing folder of another top", "Stand-in: localbackend/areas/gone/.", ["localbackend/areas/gone/"]),
    ("the stem of files", "stand-in area `localbackend/areas/m`.", []),
    ("a path with its line", "see src/modules/m/m_module.cpp:12.", []),
    ("a path below a top folder and one without", "Its screens: `src/modules/m/ui/` and `ui/qt_tests/`.", []),
    ("a placeholder", "one folder `src/modules/<name>/`.", []),
    ("a glob", "the fakes `src/modules/m/testing/*.h`.", []),
    ("a struck path that moved", "| ~~`src/old_place/`~~ | `src/modules/m/` |", []),
    ("a path inside a longer word", "the build's out/src/nothing/ folder", []),
    ("two on a line, one missing", "`src/modules/m/` and `kit/nothing.h`", ["kit/nothing.h"]),
]


class MissingPaths(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.dir.name)
        for name in ["src/modules/m/m_module.cpp", "src/modules/m/data/store.h", "src/modules/m/ui/qt_tests/shots_test.cpp",
                     "localbackend/areas/m.cpp", "kit/core/errors.h"]:
            (self.root / name).parent.mkdir(parents=True, exist_ok=True)
            (self.root / name).write_text("")
        self.readme = self.root / "src/modules/m/README.md"

    def tearDown(self):
        self.dir.cleanup()

    def test_cases(self):
        for name, line, missing in CASES:
            with self.subTest(name):
                self.readme.write_text("# m\n\n" + line + "\n")
                found = check.missing_in(self.readme, self.root)
                self.assertEqual([p.split(": names ")[1].split(", which")[0] for p in found], missing)

    def test_the_report_names_the_file_and_line(self):
        self.readme.write_text("# m\n\nsee `src/gone.h`\n")
        self.assertEqual(check.missing_in(self.readme, self.root),
                         ["src/modules/m/README.md:3: names src/gone.h, which does not exist"])


if __name__ == "__main__":
    unittest.main()
