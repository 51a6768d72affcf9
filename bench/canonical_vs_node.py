#!/usr/bin/env python3
"""Canonical JSON plus SHA-256 of the 16 MiB geometry document, whole process: canonical-hash (the text
road) against Node's canonicalize on the same file, in turn, with the tree road (canonical-hash --tree)
and the public API (canonical-hash --public: parseStrict, canonicalize to a text, then its hash) beside
them. Checks first that all of them give one hash.

    bench/canonical_vs_node.py [--runs 21] [--build build/release] [--before OTHER/canonical-hash]

--before adds the public API of another build of canonical-hash (one made before a change) to the same
interleaved runs.

canonicalize comes from the npm registry into $TALVARIS_BENCH_CACHE (~/.cache/talvaris-bench), outside
the repository; Node and npm from Debian when missing. Build first: cmake --build --preset release
--target canonical-hash."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import whole_process  # noqa: E402

CANONICALIZE = "canonicalize@5.1.0"


def node_reference():
    """The folder holding the reference script and its canonicalize package."""
    if shutil.which("node") is None or shutil.which("npm") is None:
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "nodejs", "npm"], check=True)
    cache = os.environ.get("TALVARIS_BENCH_CACHE", os.path.expanduser("~/.cache/talvaris-bench"))
    folder = os.path.join(cache, "node-canonicalize")
    os.makedirs(folder, exist_ok=True)
    if not os.path.isdir(os.path.join(folder, "node_modules", "canonicalize")):
        subprocess.run(["npm", "install", "--prefix", folder, "--no-audit", "--no-fund", "--no-save",
                        CANONICALIZE], check=True, stdout=subprocess.DEVNULL)
    shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), "canonical_reference.mjs"),
                os.path.join(folder, "canonical_reference.mjs"))
    return os.path.join(folder, "canonical_reference.mjs")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--before", help="another canonical-hash, whose tree road runs beside")
    args = parser.parse_args()
    tool = os.path.join(args.build, "bench", "canonical-hash")
    reference = node_reference()
    with tempfile.TemporaryDirectory(prefix="talvaris-canonical-") as folder:
        document = os.path.join(folder, "geometry.json")
        subprocess.run([tool, "--write-geometry", document], check=True)
        size = os.path.getsize(document)
        commands = {
            "text road": [tool, document],
            "Node canonicalize": ["node", reference, document],
            "tree road": [tool, "--tree", document],
            "public API": [tool, "--public", document],
        }
        if args.before:
            commands["public API, before"] = [args.before, "--public", document]
        hashes = {name: whole_process.run(command).output.strip() for name, command in commands.items()}
        if len(set(hashes.values())) != 1:
            sys.exit(f"the hashes differ: {hashes}")
        runs = {name: [] for name in commands}
        for _ in range(args.runs):
            for name, command in commands.items():
                runs[name].append(whole_process.run(command))
    seconds = {name: [r.seconds * 1000 for r in rs] for name, rs in runs.items()}
    peaks = {name: [r.peak_mib for r in rs] for name, rs in runs.items()}
    node = "Node canonicalize"
    print(f"geometry document of 16 MiB, hash {hashes[node]}")
    print(f"{args.runs} interleaved runs, compiler: {whole_process.compiler(args.build)}, "
          f"load {os.getloadavg()[0]:.1f}")
    print("| command | wall ms, median (min-max) | peak MiB | peak / document | wall / Node, median of pairs "
          "(min-max) |")
    print("| --- | --- | --- | --- | --- |")
    for name in commands:
        ratio = whole_process.spread(whole_process.pair_ratios(seconds[name], seconds[node]), 3)
        print(f"| {name} | {whole_process.spread(seconds[name])} | {whole_process.spread(peaks[name])} "
              f"| {max(peaks[name]) * 1048576 / size:.2f} | {ratio} |")


if __name__ == "__main__":
    main()
