"""Whole-process timing for the benchmark scripts: a command started from here, the time to a line it
prints (or to its exit), its peak resident memory, and medians with their spread over interleaved runs."""

import os
import select
import statistics
import subprocess
import time


class Run:
    def __init__(self, seconds, peak_mib, output):
        self.seconds = seconds  # from the start to the mark (or to the exit)
        self.peak_mib = peak_mib
        self.output = output


def run(command, env=None, mark=None, timeout=120):
    """Starts `command`; with `mark`, times it to the first output line starting with `mark`, else to
    its exit. Waits for the exit in both cases and reads the peak memory from the kernel's accounting."""
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    seen = b""
    marked = None
    deadline = started + timeout
    fd = process.stdout.fileno()
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            process.kill()
            break
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        chunk = os.read(fd, 65536)
        if not chunk:
            break
        seen += chunk
        if mark is not None and marked is None:
            for line in seen.split(b"\n")[:-1]:
                if line.startswith(mark.encode()):
                    marked = time.monotonic()
                    break
    _, status, usage = os.wait4(process.pid, 0)
    ended = time.monotonic()
    process.returncode = os.waitstatus_to_exitcode(status)
    process.stdout.close()
    if process.returncode != 0:
        raise RuntimeError(f"{command[0]} exited with {process.returncode}")
    if mark is not None and marked is None:
        raise RuntimeError(f"{command[0]} never printed {mark!r}")
    return Run((marked if mark is not None else ended) - started, usage.ru_maxrss / 1024.0,
               seen.decode(errors="replace"))


def spread(values, digits=1):
    """'median (min-max)' of `values`."""
    return (f"{statistics.median(values):.{digits}f} "
            f"({min(values):.{digits}f}-{max(values):.{digits}f})")


def pair_ratios(a, b):
    return [x / y for x, y in zip(a, b)]


def compiler(build):
    """The C++ compiler a CMake build folder was configured with."""
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
            for line in cache:
                if line.startswith("CMAKE_CXX_COMPILER:"):
                    path = line.split("=", 1)[1].strip()
                    version = subprocess.run([path, "--version"], capture_output=True, text=True).stdout
                    return version.splitlines()[0] if version else path
    except OSError:
        pass
    return "unknown"
