#!/usr/bin/env python3
"""Cases of scripts/check-polish-literals: what it refuses and what it lets through."""

import importlib.machinery
import importlib.util
import sys
import unittest
from pathlib import Path

_path = Path(__file__).resolve().parent / "check-polish-literals"
_loader = importlib.machinery.SourceFileLoader("check_polish_literals", str(_path))
_spec = importlib.util.spec_from_loader("check_polish_literals", _loader)
check = importlib.util.module_from_spec(_spec)
_loader.exec_module(check)

CODE = "src/modules/work_orders/logic/work_order_controller.cpp"

# (name, file, source, the lines reported)
CASES = [
    ("literal in code", CODE, 'auto t = "Zapisz zmianę";\n', [1]),
    ("literal on a later line", CODE, 'int a = 1;\n\nthrow Error("Nie można usunąć");\n', [3]),
    ("raw literal", CODE, 'auto t = R"(Zażółć)";\n', [1]),
    ("wide literal", CODE, 'auto t = u8"gęś";\n', [1]),
    ("line after a multi-line comment", CODE, '/* a\nb */\nauto t = "łza";\n', [3]),
    ("line after a multi-line raw literal", CODE, 'auto a = R"x(a\nb)x";\nauto t = "łza";\n', [3]),
    ("literal after a digit separator", CODE, "int n = 1'000; auto t = \"żal\"; char c = 'x';\n", [1]),
    ("literal after a quote character", CODE, "char q = '\"'; auto t = \"żal\";\n", [1]),
    ("Polish in a line comment", CODE, '// "Zapisz zmiany"\nint a;\n', []),
    ("Polish in a block comment", CODE, '/* "Zapisz zmiany" */\nint a;\n', []),
    ("ASCII literal", CODE, 'auto t = "Zapisz";\n', []),
    ("German literal", CODE, 'auto t = "Schließen für Änderungen";\n', []),
    ("test file", "src/modules/work_orders/logic/work_order_controller_test.cpp", 'auto t = "łza";\n', []),
    ("testing folder", "src/modules/work_orders/testing/world.h", 'auto t = "łza";\n', []),
    ("screenshot tests", "src/modules/work_orders/ui/qt_tests/shots.cpp", 'auto t = "łza";\n', []),
    ("text table accessor", "src/modules/work_orders/texts/work_order_strings.cpp", 'auto t = "łza";\n', []),
    ("test support header", "src/organizations/configuration/x_test_support.h", 'auto t = "łza";\n', []),
    ("test environment header", "src/app/acting_context_test_env.h", 'auto t = "łza";\n', []),
    ("support header not of a test", "src/app/support.h", 'auto t = "łza";\n', [1]),
    ("marked input above", CODE, '// polish-input: folded letters\nconstexpr P k[] = {\n    {"ą", "a"},\n};\n', []),
    ("marked input at the end", CODE, 'auto w = "chcę";  // polish-input: a dropped word\n', []),
    ("text after a marked input", CODE, '// polish-input: words\nauto w = {"chcę"};\nauto t = "łza";\n', [3]),
    ("marked wire value", CODE, '// polish-wire: the refusals\nconstexpr V k[] = {\n    "Tryb nieznany.",\n};\n', []),
    ("marker word in a literal", CODE, 'auto t = "polish-input: łza";\n', [1]),
]


class Findings(unittest.TestCase):
    def test_cases(self):
        for name, path, source, lines in CASES:
            with self.subTest(name):
                found, _ = check.findings(path, source, set())
                self.assertEqual([line for line, _ in found], lines)

    def test_the_message_names_the_literal(self):
        found, _ = check.findings(CODE, 'auto t = "łza";\n', set())
        self.assertIn('"łza"', found[0][1])

    def test_a_known_literal_passes_and_counts_as_seen(self):
        known = {(CODE, '"łza"')}
        found, seen = check.findings(CODE, 'auto t = "łza";\nauto u = "żal";\n', known)
        self.assertEqual([line for line, _ in found], [2])
        self.assertEqual(seen, known)

    def test_a_known_literal_of_another_file_does_not_pass(self):
        found, _ = check.findings(CODE, 'auto t = "łza";\n', {("src/other.cpp", '"łza"')})
        self.assertEqual([line for line, _ in found], [1])


class TheRepository(unittest.TestCase):
    def test_the_sources_pass(self):
        self.assertEqual(check.main([]), 0)


if __name__ == "__main__":
    sys.exit(unittest.main())
