#!/usr/bin/env python3
"""Start-up of the Windows runner under Wine against a bare Win32 window program built the same way
(runner/windows/testing/bare_window.cpp: the same compiler, flags and static runtime): the time from the
process's start to its first shown window, launched in turn within one run, with the medians and their
ratio. talvaris.exe runs with the stand-in engine library beside it and is shown on its first frame.
The goal: at most 1.2 times the bare window's.

    bench/windows_startup.py [--runs 41] [--build build/windows/runner/windows]

Build first: cmake --preset windows && cmake --build --preset windows."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
from pathlib import Path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=41)
    parser.add_argument("--build", default="build/windows/runner/windows")
    args = parser.parse_args()
    build = Path(args.build).resolve()
    for tool in ("wine", "wineserver", "xvfb-run"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing (scripts/setup installs it)")
    if "DISPLAY" not in os.environ:
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24", sys.executable, *sys.argv])
    env = dict(os.environ, WINEPREFIX=str(build / "wineprefix-bench"), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=")
    env.pop("TALVARIS_STANDIN_LOG", None)
    quiet = dict(env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-p"], check=False, **quiet)
    try:
        if not (build / "wineprefix-bench" / "system.reg").exists():
            subprocess.run(["wine", "wineboot", "--init"], check=True, **quiet)
        programs = ["talvaris.exe", "bare_window.exe"]
        probe = [str(build / "window_probe.exe"), "time"]
        # Warm: Wine's desktop and the files in the page cache.
        subprocess.run(["wine", *probe, "2", "--", *programs], cwd=build, check=True, **quiet)
        out = subprocess.run(["wine", *probe, str(args.runs), "--", *programs], cwd=build, env=env, check=True,
                             capture_output=True, text=True).stdout
    finally:
        subprocess.run(["wineserver", "-k"], check=False, **quiet)
    times = {0: [], 1: []}
    for line in out.splitlines():
        if line.startswith("startup-ms "):
            _, index, ms = line.split()
            times[int(index)].append(float(ms))
    talvaris, bare = statistics.median(times[0]), statistics.median(times[1])
    print(f"runs: {args.runs} each, interleaved, under Wine on Xvfb")
    print(f"talvaris.exe (stand-in engine): median {talvaris:.1f} ms (min {min(times[0]):.1f}, max {max(times[0]):.1f})")
    print(f"bare_window.exe:                median {bare:.1f} ms (min {min(times[1]):.1f}, max {max(times[1]):.1f})")
    ratio = talvaris / bare
    print(f"ratio: {ratio:.2f} (goal: at most 1.20) {'met' if ratio <= 1.2 else 'NOT MET'}")
    return 0 if ratio <= 1.2 else 1


if __name__ == "__main__":
    sys.exit(main())
