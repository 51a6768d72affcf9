#!/usr/bin/env python3
"""Cross-builds the Windows runner with mingw-w64 (cmake/MingwW64Toolchain.cmake) into a folder of the
test build, for the resource check and the test under Wine.

  cross_build.py SOURCE_DIR BUILD_DIR

Exits 77 (CTest's skip) and says so when mingw-w64 or windres is missing.
"""

import os
import shutil
import subprocess
import sys

SKIP = 77


def main():
    source, build = sys.argv[1], sys.argv[2]
    missing = [tool for tool in ("x86_64-w64-mingw32-g++-posix", "x86_64-w64-mingw32-windres", "rsvg-convert", "icotool")
               if shutil.which(tool) is None]
    if missing:
        print(f"SKIPPED: the Windows cross-build needs {', '.join(missing)} (scripts/setup installs them)")
        return SKIP
    env = dict(os.environ)
    # The sanitizer settings of the test run are the Linux build's, not the cross-compiler's.
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "CC", "CXX", "CFLAGS", "CXXFLAGS", "LDFLAGS"):
        env.pop(name, None)
    configure = ["cmake", "-S", source, "-B", build, "-G", "Ninja", f"--toolchain={source}/cmake/MingwW64Toolchain.cmake",
                 "-DCMAKE_BUILD_TYPE=Release"]
    if subprocess.run(configure, env=env, stdout=subprocess.DEVNULL).returncode != 0:
        return 1
    return subprocess.run(["cmake", "--build", build, "-j", "4"], env=env).returncode


if __name__ == "__main__":
    sys.exit(main())
