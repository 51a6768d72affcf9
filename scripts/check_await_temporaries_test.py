#!/usr/bin/env python3
"""Cases of scripts/check-await-temporaries: what it refuses and what it lets through."""

import importlib.machinery
import importlib.util
import sys
import unittest
from pathlib import Path

_path = Path(__file__).resolve().parent / "check-await-temporaries"
_loader = importlib.machinery.SourceFileLoader("check_await_temporaries", str(_path))
_spec = importlib.util.spec_from_loader("check_await_temporaries", _loader)
check = importlib.util.module_from_spec(_spec)
_loader.exec_module(check)

# (name, source, the lines reported)
REFUSED = [
    ("lambda argument of the awaited call",
     "Future<void> f() {\n  co_await showDialog<bool>(context, [dialog](BuildContext&) { return dialog; });\n}\n", [2]),
    ("lambda on a later line of the call",
     "Future<void> f() {\n  auto r = co_await showDialog<bool>(\n      context(),\n"
     "      [d](BuildContext&) -> WidgetPtr { return d; },\n      std::move(options));\n}\n", [2]),
    ("mutable lambda", "Future<void> f() { co_await run([x]() mutable { x.go(); }); }\n", [1]),
    ("designated aggregate argument",
     "Future<void> f() { co_await picker->saveFile(SaveFileOptions{.suggestedName = name}, bytes); }\n", [1]),
    ("braced list argument", "Future<void> f() { co_await q.order(\"at\", {.ascending = false}).execute(); }\n", [1]),
    ("empty braces argument", "Future<void> f() { co_await save(id, {}); }\n", [1]),
    ("aggregate built around the await",
     "Future<void> f() { Result r{.value = co_await read(), .name = n}; }\n", [1]),
    ("aggregate returned around the await", "Future<R> f() { co_return R{co_await read()}; }\n", [1]),
    ("braced temporary earlier in the expression", "Future<void> f() { use(Options{.a = 1}, co_await read()); }\n",
     [1]),
    ("lambda after the await in the expression",
     "Future<void> f() { int n = (co_await count()) + apply([&] { return 1; }); }\n", [1]),
    ("await inside a condition with a lambda", "Future<void> f() { if (co_await check([x] { return x; })) { go(); } }\n",
     [1]),
    ("usage example in a comment",
     "// Shows the dialog:\n//\n//   auto ok = co_await showDialog<bool>(context, [](BuildContext&) {\n"
     "//     return make<Question>();\n//   });\nint x;\n", [3]),
    ("braced default of a Future function",
     "Future<std::optional<T>> showDialog(BuildContext& c, Route::Builder b, DialogOptions options = {});\n", [1]),
    ("typed braced default of a qualified Future function",
     "kit::Future<void> Store::load(std::string id,\n    LoadOptions options = LoadOptions{});\n", [2]),
    ("braced default after a standard parameter",
     "Future<void> send(std::map<std::string, int> headers, Options options = {});\n", [1]),
    ("braced default of a standard aggregate", "Future<void> fill(std::array<int, 2> cells = {});\n", [1]),
    ("braced default of a templated type",
     "Future<int> count(Limits<std::string, int> limits = Limits<std::string, int>{});\n", [1]),
]

ACCEPTED = [
    ("named builder moved",
     "Future<void> f() {\n  Route::Builder builder = [d](BuildContext&) { return d; };\n"
     "  co_await showDialog<bool>(context, std::move(builder), std::move(options));\n}\n"),
    ("plain awaits in a block", "Future<void> f() { co_await a(); auto x = co_await b(std::move(o)); co_return; }\n"),
    ("await as an if condition before its block", "Future<void> f() { if (co_await ready()) { run(); } }\n"),
    ("await in a while condition", "Future<void> f() { while (!(co_await done())) { step(); } }\n"),
    ("range for over an await", "Future<void> f() { for (auto& x : co_await list()) { use(x); } }\n"),
    ("statement after an if without braces", "Future<void> f() { if (x) co_await a(); }\n"),
    ("statement after a block", "Future<void> f() { if (x) { go(); } co_await a(); }\n"),
    ("else branch", "Future<void> f() { if (x) { go(); } else { co_await a(); } }\n"),
    ("case label", "Future<void> f() { switch (k) { case Kind::a: co_await a(); break; } }\n"),
    ("coroutine lambda body",
     "void f() { spawn([self]() -> kit::Future<void> { co_await self->run(); }()); }\n"),
    ("mutable coroutine lambda body", "void f() { spawn([x]() mutable -> Future<void> { co_await x(); }()); }\n"),
    ("the awaiter operator", "struct F { auto operator co_await() const { return Awaiter{state}; } };\n"),
    ("braces in texts and block comments",
     "Future<void> f() {\n  co_await log(\"{}\", R\"({\"a\": 1})\");\n  /* co_await h({}); */\n}\n"),
    ("usage example built in named locals",
     "//   DialogOptions options{.barrierDismissible = false};\n"
     "//   auto ok = co_await showDialog<bool>(context, dialog, std::move(options));\n"
     "// The answer is {true} after a save.\nint x;\n"),
    ("scalar and null defaults", "Future<void> load(bool force = false, Route* r = nullptr, int n = 0);\n"),
    ("a value-initialised default", "Future<void> load(Options o = Options());\n"),
    ("braced defaults of standard classes",
     "Future<R> push(std::string_view at, std::any extra = {}, const std::function<void()> f = {});\n"),
    ("braced default of a function that returns no Future", "void draw(Paint paint = {});\n"),
    ("callback type naming a Future", "void set(std::function<kit::Future<void>()> onSaved = {});\n"),
    ("Future factory with braces", "auto f = Future<Response>::ready({.status = 200});\n"),
]


class CheckAwaitTemporaries(unittest.TestCase):
    def test_refused(self):
        for name, source, lines in REFUSED:
            with self.subTest(name):
                self.assertEqual([line for line, _ in check.check_text(source)], lines)

    def test_accepted(self):
        for name, source in ACCEPTED:
            with self.subTest(name):
                self.assertEqual(check.check_text(source), [])

    def test_tokens_keep_line_numbers_across_literals_and_continuations(self):
        tokens = check.tokenize('#define A \\\n  1\nx = R"(a\nb)";\ny;\n')
        self.assertEqual([(t, line) for t, line in tokens if t in ("x", "y")], [("x", 3), ("y", 5)])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
