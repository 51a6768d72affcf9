#!/usr/bin/env python3
"""The Windows runner under Wine, on a virtual X screen (xvfb-run), with the stand-in engine library.

  wine_test.py BUILD_DIR     # BUILD_DIR: the cross-build's runner/windows folder (talvaris.exe, ...)

Starts talvaris.exe through window_probe.exe (which starts it with a show command, watches its windows
and answers its message box) in a Wine prefix kept in BUILD_DIR/wineprefix, and checks what the stand-in
recorded and what the probe saw. Keeps a capture of the shown window (BUILD_DIR/wine-capture.png) and
the output beside it. Exits 77 (CTest's skip) and says so when Wine or xvfb-run is missing.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

SKIP = 77
CROSS_COMPILER = "x86_64-w64-mingw32-g++-posix"
ARGUMENT_TAIL = 'a "b c" d zażółć'
ARGUMENTS = ["a", "b c", "d", "zażółć"]
BORDER = (242, 184, 56)  # the stand-in's frame colour
BACKGROUND = (16, 72, 92)

BUILD = None


def wine_environment(**extra):
    env = dict(os.environ)
    env.update(WINEPREFIX=str(BUILD / "wineprefix"), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
               LANG="C.UTF-8", LC_ALL="C.UTF-8")
    for name in ("TALVARIS_STANDIN_REFUSE", "TALVARIS_STANDIN_HANDLE_FONTCHANGE", "TALVARIS_STANDIN_DPI",
                 "TALVARIS_NO_FAILURE_DIALOG"):
        env.pop(name, None)
    env.update(extra)
    return env


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


class Run:
    """One start of the runner: the probe's lines and the stand-in's log."""

    def __init__(self, lines, log):
        self.lines = lines
        self.log = log

    def line(self, prefix):
        found = [line for line in self.lines if line.startswith(prefix)]
        return found[0] if found else None

    def field(self, prefix, name):
        line = self.line(prefix)
        match = re.search(r"(?:^| )" + re.escape(name) + r"=(\S+)", line or "")
        return match.group(1) if match else None

    def exit_code(self):
        line = self.line("exit ")
        return int(line.split()[1]) if line else None

    def log_index(self, entry):
        return self.log.index(entry) if entry in self.log else -1


def launch(case, probe_options=(), program=None, folder=None, on_pause=None, **settings):
    log = BUILD / f"standin-{case}.log"
    log.unlink(missing_ok=True)
    program = program or BUILD / "talvaris.exe"
    command = ["wine", str(BUILD / "window_probe.exe"), "launch", *probe_options]
    if folder:
        command += ["--cwd", windows_path(folder)]
    if on_pause:
        command.append("--pause")
    command += ["--", windows_path(program), ARGUMENT_TAIL]
    env = wine_environment(TALVARIS_STANDIN_LOG=windows_path(log), **settings)
    process = subprocess.Popen(command, env=env, stdin=subprocess.PIPE if on_pause else subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True, encoding="utf-8", cwd=folder or BUILD)
    lines = []
    for raw in process.stdout:
        line = raw.rstrip("\n")
        lines.append(line)
        if line == "paused":
            on_pause(lines)
            process.stdin.write("go\n")
            process.stdin.flush()
    process.wait(timeout=120)
    stderr = process.stderr.read()
    output = "\n".join(lines)
    text = log.read_text(encoding="utf-8") if log.exists() else ""
    (BUILD / f"wine-{case}.out").write_text(f"{output}\n--- stand-in log\n{text}--- stderr\n{stderr}", encoding="utf-8")
    return Run(lines, text.splitlines())


def read_ppm(path):
    data = path.read_bytes()
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position + 1:]
    return width, height, lambda x, y: tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])


class WindowsRunnerUnderWine(unittest.TestCase):

    def test_shown_window_arguments_messages_and_close(self):
        captured = {}

        def capture(lines):
            shown = next(line for line in lines if line.startswith("shown "))
            x, y, width, height = map(int, re.search(r"outer=(\S+)", shown).group(1).split(","))
            origin_x, origin_y = map(int, re.search(r"client-origin=(\S+)", shown).group(1).split(","))
            # The X server may show the window's frame a moment after the probe saw it drawn.
            for _ in range(50):
                subprocess.run(["import", "-window", "root", "-depth", "8", str(BUILD / "wine-screen.ppm")], check=True)
                captured["screen"] = read_ppm(BUILD / "wine-screen.ppm")
                if captured["screen"][2](origin_x + 2, origin_y + 2) == BORDER:
                    break
                time.sleep(0.1)
            subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                            str(BUILD / "wine-capture.png")], check=True)

        run = launch("main", ["--show", "min", "--font-change", "--resize", "1000x600"], on_pause=capture)
        # The arguments arrive in UTF-8, in order, and the paths lie beside the executable.
        self.assertEqual([line.split(" ", 2)[2][1:-1] for line in run.log if line.startswith("argument ")], ARGUMENTS)
        self.assertIn("arguments 4", run.log)
        folder = windows_path(BUILD)
        self.assertEqual(run.log[0], f"library {folder}\\talvaris_engine.dll")
        self.assertIn("startup-show 2", run.log)  # started minimised
        for entry in (f"assets {folder}\\data\\assets exists=1", f"icu {folder}\\data\\icudtl.dat exists=1",
                      f"app {folder}\\data\\app.so exists=1", "entry ''"):
            self.assertIn(entry, run.log)
        # The calls in their order: DPI, creation, the two plugins, the view, the callback, the redraw.
        order = ["dpi-for-monitor monitor=1 dpi=96", "create 1272x693" if "create 1272x693" in run.log else None,
                 "registrar TalvarisDeepLinkPlugin", "register deep-link TalvarisDeepLinkPlugin",
                 "registrar TalvarisUrlLauncherPlugin", "register url-launcher TalvarisUrlLauncherPlugin",
                 "native-handle", "set-next-frame-callback", "force-redraw"]
        order = [entry for entry in order if entry]
        indexes = [run.log_index(entry) for entry in order]
        self.assertNotIn(-1, indexes, run.log)
        self.assertEqual(indexes, sorted(indexes))
        # Hidden until the first frame, then shown in the normal state although started minimised.
        self.assertRegex(run.log[run.log_index("next-frame-callback") - 1], r"^frame 1 .*host-visible=0")
        self.assertIn("after-callback host-visible=1 host-state=normal", run.log)
        self.assertEqual(run.field("shown", "title"), "[Talvaris]")
        self.assertEqual(run.field("shown", "iconic"), "0")
        self.assertEqual(run.field("shown", "zoomed"), "0")
        # The outer window is the request at 96 DPI; the view fills the client area, also after a resize.
        self.assertEqual(run.field("shown", "outer"), "10,10,1280,720")
        client = run.field("shown", "client")
        self.assertEqual(run.field("shown", "view"), "0,0," + client)
        self.assertIn(f"create {client.replace(',', 'x')}", run.log)
        self.assertEqual(run.field("resized", "view"), "0,0," + run.field("resized", "client"))
        # WM_FONTCHANGE is offered to the engine first, then reloads the fonts.
        offer = run.log_index("offer WM_FONTCHANGE handled=0")
        self.assertGreater(offer, 0)
        self.assertEqual(run.log[offer + 1], "reload-system-fonts")
        # Closing the window releases the engine and ends the process with 0.
        self.assertIn("destroy", run.log)
        self.assertEqual(run.exit_code(), 0)
        # The capture shows the stand-in's frame inside the client area.
        width, height, pixel = captured["screen"]
        origin_x, origin_y = map(int, run.field("shown", "client-origin").split(","))
        client_width, client_height = map(int, client.split(","))
        self.assertEqual(pixel(origin_x + 2, origin_y + 2), BORDER)
        self.assertEqual(pixel(origin_x + client_width - 3, origin_y + client_height - 3), BORDER)
        self.assertEqual(pixel(origin_x + client_width // 2, origin_y + client_height - 20), BACKGROUND)

    def test_show_command_never_maximises(self):
        run = launch("maximised", ["--show", "max"])
        self.assertIn("startup-show 3", run.log)
        self.assertEqual(run.field("shown", "zoomed"), "0")
        self.assertEqual(run.field("shown", "outer"), "10,10,1280,720")
        self.assertEqual(run.exit_code(), 0)

    def test_window_scales_with_the_monitor_dpi(self):
        run = launch("dpi144", TALVARIS_STANDIN_DPI="144")
        self.assertEqual(run.field("shown", "outer"), "15,15,1920,1080")
        self.assertEqual(run.exit_code(), 0)

    def test_font_change_handled_by_the_engine_reloads_nothing(self):
        run = launch("fonts-handled", ["--font-change"], TALVARIS_STANDIN_HANDLE_FONTCHANGE="1")
        self.assertIn("offer WM_FONTCHANGE handled=1", run.log)
        self.assertNotIn("reload-system-fonts", run.log)
        self.assertEqual(run.exit_code(), 0)

    def test_refused_view_shows_a_message_and_exits_with_1(self):
        run = launch("no-view", ["--answer-dialog"], TALVARIS_STANDIN_REFUSE="view")
        self.assertIsNone(run.line("shown"))
        self.assertEqual(run.line("dialog"),
                         "dialog title=[Talvaris] text=[The view of the Talvaris program cannot be created.]")
        self.assertIn("refused view", run.log)
        self.assertIn("destroy", run.log)
        self.assertFalse([line for line in run.log if line.startswith("frame ")])
        self.assertEqual(run.exit_code(), 1)

    def test_failure_message_in_the_users_language(self):
        for language, text in (("pl_PL.UTF-8", "Nie można utworzyć widoku programu Talvaris."),
                               ("de_DE.UTF-8", "Die Ansicht des Programms Talvaris kann nicht erstellt werden.")):
            with self.subTest(language):
                run = launch(f"no-view-{language[:2]}", ["--answer-dialog"], TALVARIS_STANDIN_REFUSE="view",
                             LANG=language, LC_ALL=language)
                self.assertEqual(run.line("dialog"), f"dialog title=[Talvaris] text=[{text}]")
                self.assertEqual(run.exit_code(), 1)

    def test_refused_engine_without_the_dialog_for_tests(self):
        run = launch("no-engine", TALVARIS_STANDIN_REFUSE="engine", TALVARIS_NO_FAILURE_DIALOG="1")
        self.assertEqual(run.line("no-window"), "no-window")
        self.assertIn("refused engine", run.log)
        self.assertEqual(run.exit_code(), 1)

    def test_started_from_another_folder_finds_everything_beside_itself(self):
        with tempfile.TemporaryDirectory(dir=BUILD) as folder:
            shutil.copy(BUILD / "planted" / "talvaris_engine.dll", folder)
            run = launch("other-folder", folder=Path(folder))
        self.assertEqual(run.log[0], f"library {windows_path(BUILD)}\\talvaris_engine.dll")
        self.assertIn(f"app {windows_path(BUILD)}\\data\\app.so exists=1", run.log)
        self.assertNotIn("planted-library-loaded", run.log)
        self.assertEqual(run.exit_code(), 0)

    def test_library_missing_beside_the_executable_is_not_taken_from_the_current_folder(self):
        with tempfile.TemporaryDirectory(dir=BUILD) as alone, tempfile.TemporaryDirectory(dir=BUILD) as folder:
            shutil.copy(BUILD / "talvaris.exe", alone)
            shutil.copy(BUILD / "planted" / "talvaris_engine.dll", folder)
            run = launch("planted", ["--answer-dialog"], program=Path(alone) / "talvaris.exe", folder=Path(folder))
            expected = f"{windows_path(alone)}\\talvaris_engine.dll"
        self.assertNotIn("planted-library-loaded", run.log)
        self.assertEqual(run.line("dialog"), "dialog title=[Talvaris] text=[The library of the Talvaris program "
                         f"cannot be loaded.||{expected}]")
        self.assertEqual(run.exit_code(), 1)


def main():
    global BUILD
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    BUILD = Path(sys.argv[1]).resolve()
    missing = [tool for tool in ("wine", "xvfb-run", "import") if shutil.which(tool) is None]
    if missing:
        print(f"SKIPPED: the Windows runner's test under Wine needs {', '.join(missing)} (scripts/setup installs them)")
        return SKIP
    if not (BUILD / "talvaris.exe").exists():
        if shutil.which(CROSS_COMPILER) is None:
            print(f"SKIPPED: no cross-build to run ({CROSS_COMPILER} is not installed; scripts/setup installs it)")
            return SKIP
        print(f"{BUILD}/talvaris.exe is missing: the cross-build failed", file=sys.stderr)
        return 1
    if "DISPLAY" not in os.environ or "--inside" not in sys.argv:
        # A virtual screen large enough for the window at 144 DPI.
        return subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 2560x1600x24", sys.executable, __file__,
                               str(BUILD), "--inside"]).returncode
    # One Wine server and desktop for the whole run, started apart from the probes' output: a server a probe
    # started would hold its output open until the server leaves.
    prefix = BUILD / "wineprefix"
    prefix.mkdir(exist_ok=True)
    quiet = dict(env=wine_environment(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-p"], check=False, **quiet)
    if not (prefix / "system.reg").exists():
        # Wine's first start (a few seconds) prepares the prefix kept in the build folder.
        subprocess.run(["wine", "wineboot", "--init"], check=True, **quiet)
        # No window manager runs on the virtual screen: Wine draws the frame and the title itself.
        subprocess.run(["wine", "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"],
                       check=True, **quiet)
    subprocess.run(["wine", str(BUILD / "window_probe.exe"), "launch", "--", windows_path(BUILD / "bare_window.exe")],
                   check=False, **quiet)
    try:
        suite = unittest.defaultTestLoader.loadTestsFromTestCase(WindowsRunnerUnderWine)
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    finally:
        subprocess.run(["wineserver", "-k"], env=wine_environment(), check=False)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
