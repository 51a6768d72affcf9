#!/usr/bin/env python3
"""Writes runner/startup.order: the functions of the application that run from its launch to the first
frame of the sign-in page and of the restored workspace, as the linker's symbol order, so that they sit together at the start of .text
(see runner/CMakeLists.txt). Runs the release build once under callgrind against the local stand-in
backend, as bench/startup.py does. Names that no longer exist are skipped by the linker, and new ones only
land elsewhere in .text, so the release build checks the file after linking (--check): more than
MOST_GONE of its names missing from the executable fail the build until the file is written again.

    bench/startup_order.py [--build build/release]
    bench/startup_order.py --check build/release/runner/talvaris

Build first: cmake --build --preset release --target talvaris talvaris-localbackend."""

import argparse
import os
import subprocess
import sys
import tempfile

ORDER = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "runner", "startup.order")
# The share of the order's names that may be missing from the executable before the file counts as stale.
MOST_GONE = 0.05


def check(executable):
    """Exits with 1 when more than MOST_GONE of the order's names are not defined in `executable`."""
    with open(ORDER, encoding="utf-8") as lines:
        names = [line.strip() for line in lines if line.strip()]
    listed = subprocess.run(["nm", "--defined-only", "-P", executable], check=True, capture_output=True,
                            text=True).stdout
    defined = {line.split(" ", 1)[0] for line in listed.splitlines()}
    gone = sum(1 for name in names if name not in defined)
    share = gone / max(1, len(names))
    print(f"{gone} of the {len(names)} names of runner/startup.order are not in {executable} "
          f"({share:.1%}, at most {MOST_GONE:.0%})")
    if share > MOST_GONE:
        print("runner/startup.order is stale: write it again with bench/startup_order.py --build <release "
              "build> (needs talvaris and talvaris-localbackend built) and relink", file=sys.stderr)
        sys.exit(1)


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
    parser.add_argument("--check", metavar="EXECUTABLE", help="only check the file against a linked talvaris")
    args = parser.parse_args()
    if args.check:
        check(args.check)
        return
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import startup  # noqa: E402  (the stand-in's helpers, needed only to write the file)

    build = os.path.abspath(args.build)
    executable = os.path.join(build, "runner", "talvaris")
    order = ORDER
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
