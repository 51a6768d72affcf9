#!/usr/bin/env python3
"""The stand-in's DXF/STEP preflight of large drawings, whole process: preflight-compare (the DXF against
the demo plate's STEP) against `ezdxf audit` of the same DXF, in turn, for a perforated plate (an outline
of LINEs and circles) and for a plate of slots (each two LINEs and two ARCs, drawn in no order), at 10,000
and 100,000 entities. Reports the wall time, the peak memory against the file's size, the ratio to ezdxf
(median of the pairs) and how the time grows from 10,000 to 100,000 entities (10.0 is linear).

    bench/preflight_vs_ezdxf.py [--runs 5] [--build build/release] [--before OTHER/preflight-compare]

--before runs another build of preflight-compare beside (one made before a change) and checks that both
write the same report. Build first: cmake --build --preset release --target preflight-compare."""

import argparse
import math
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import whole_process  # noqa: E402

STEP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "tools", "dxf_step_preflight",
                    "testdata", "plate.step")


def line(x1, y1, x2, y2):
    return f"0\nLINE\n8\n0\n10\n{x1:.6f}\n20\n{y1:.6f}\n11\n{x2:.6f}\n21\n{y2:.6f}\n"


def arc(x, y, r, a0, a1):
    return f"0\nARC\n8\n0\n10\n{x:.6f}\n20\n{y:.6f}\n40\n{r:.6f}\n50\n{a0:.6f}\n51\n{a1:.6f}\n"


def circle(x, y, r):
    return f"0\nCIRCLE\n8\n0\n10\n{x:.6f}\n20\n{y:.6f}\n40\n{r:.6f}\n"


def outline():
    return [line(0, 0, 200, 0), line(200, 0, 200, 100), line(200, 100, 0, 100), line(0, 100, 0, 0)]


def grid(count):
    columns = math.ceil(math.sqrt(count * 2))
    rows = math.ceil(count / columns)
    dx, dy = 200 / (columns + 1), 100 / (rows + 1)
    return [((i % columns + 1) * dx, (i // columns + 1) * dy) for i in range(count)], min(dx, dy)


def perforated(entities):
    centres, pitch = grid(entities - 4)
    return outline() + [circle(x, y, pitch / 4) for x, y in centres]


def slots(entities):
    centres, pitch = grid((entities - 4) // 4)
    half, r = pitch / 5, pitch / 8
    pieces = []
    for x, y in centres:
        pieces += [line(x - half, y - r, x + half, y - r), arc(x + half, y, r, 270, 90),
                   line(x + half, y + r, x - half, y + r), arc(x - half, y, r, 90, 270)]
    random.Random(7).shuffle(pieces)
    return outline() + pieces


def write(path, entities):
    with open(path, "w") as out:
        out.write("0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n")
        out.write("".join(entities))
        out.write("0\nENDSEC\n0\nEOF\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--before", help="another preflight-compare, run beside")
    args = parser.parse_args()
    tool = os.path.join(args.build, "bench", "preflight-compare")
    rows = []
    with tempfile.TemporaryDirectory(prefix="talvaris-preflight-") as folder:
        for name, make in (("perforated plate", perforated), ("slots", slots)):
            seconds = {}
            for entities in (10000, 100000):
                dxf = os.path.join(folder, f"{name.replace(' ', '-')}-{entities}.dxf")
                write(dxf, make(entities))
                size = os.path.getsize(dxf)
                commands = {"preflight-compare": [tool, dxf, STEP], "ezdxf audit": ["ezdxf", "audit", dxf]}
                if args.before:
                    commands["before"] = [args.before, dxf, STEP]
                    ours = whole_process.run(commands["preflight-compare"]).output.strip()
                    theirs = whole_process.run(commands["before"]).output.strip()
                    if ours != theirs:
                        sys.exit(f"{name}, {entities}: the reports differ: {ours} / {theirs}")
                runs = {command: [] for command in commands}
                for _ in range(args.runs):
                    for command, argv in commands.items():
                        runs[command].append(whole_process.run(argv, timeout=600))
                times = {command: [r.seconds * 1000 for r in rs] for command, rs in runs.items()}
                seconds[entities] = times
                for command in commands:
                    rows.append(
                        f"| {name} | {entities:,} | {command} | {whole_process.spread(times[command], 0)} | "
                        f"{max(r.peak_mib for r in runs[command]) * 1048576 / size:.1f} | "
                        f"{whole_process.spread(whole_process.pair_ratios(times[command], times['ezdxf audit']), 2)} |")
            for command in seconds[10000]:
                growth = [b / a for a, b in zip(seconds[10000][command], seconds[100000][command])]
                rows.append(f"| {name} | 10,000 -> 100,000 | {command} | growth {whole_process.spread(growth, 1)} | | |")
    print(f"{args.runs} interleaved runs, load {os.getloadavg()[0]:.1f}, output of preflight-compare: status, "
          "holes, report hash")
    print("| drawing | entities | command | wall ms, median (min-max) | peak / file | wall / ezdxf audit, median "
          "of pairs (min-max) |")
    print("| --- | --- | --- | --- | --- | --- |")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
