#!/usr/bin/env python3
"""Writes runner/startup.order: the functions of the application that run from its launch to the first
frame of the sign-in page and of the restored workspace, as the linker's symbol order, so that they sit together at the start of .text
(see runner/CMakeLists.txt). Runs the release build once under callgrind against the local stand-in
backend, as bench/startup.py does. Run it again when start-up changes much; names that no longer exist
are skipped by the linker, and new ones only land elsewhere in .text.

    bench/startup_order.py [--build build/release]

Build first: cmake --build --preset release --target talvaris talvaris-localbackend."""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import startup  # noqa: E402


def executed_functions(profile, executable):
    """Mangled names of the functions callgrind saw run in `executable`, first seen first."""
    names = []
    seen = set()
    current = None
    with open(profile, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            if line.startswith("ob="):
                current = line[3:].strip()
            elif line.startswith("fn=") and current == executable:
                name = line[3:].strip().split("'")[0]
                if name.startswith(("_Z", "_GLOBAL_", "main")) and name not in seen:
                    seen.add(name)
                    names.append(name)
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    executable = os.path.join(build, "runner", "talvaris")
    order = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "runner", "startup.order")
    names = []
    with tempfile.TemporaryDirectory(prefix="talvaris-order-") as folder:
        env_file, saved, backend = startup.start_backend_beside(build, folder)
        try:
            # The sign-in page first, then what the restored workspace runs besides.
            sign_in = startup.fresh_environment(os.path.join(folder, "sign-in"))
            workspace = startup.fresh_environment(os.path.join(folder, "workspace"))
            startup.home_resetter(workspace, startup.signed_in_session(env_file, *startup.MEMBER))()
            for scenario, env in (("sign-in", sign_in), ("workspace", workspace)):
                env.update(QT_QPA_PLATFORM="offscreen", **startup.FIRST_FRAME)
                profile = os.path.join(folder, f"callgrind-{scenario}.out")
                subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={profile}",
                                "--dump-instr=no", "--compress-strings=no", "--demangle=no", executable], env=env,
                               check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
                known = set(names)
                names += [name for name in executed_functions(profile, executable) if name not in known]
        finally:
            startup.stop_backend(backend, env_file, saved)
    with open(order, "w", encoding="utf-8") as out:
        out.write("\n".join(names) + "\n")
    print(f"{len(names)} functions written to {order}")


if __name__ == "__main__":
    main()
