#!/usr/bin/env python3
"""Start-up of the application against a bare Qt window, whole process, launched in turn: the time from
the launch to the first painted frame of the sign-in page (the bare window: of its label) and the peak
memory of each, offscreen and under Xvfb, with their ratios. The application runs against the local
stand-in backend, with fresh home folders, so no session is stored and the sign-in page is its first
screen. Each program also prints its own time from main to that frame (in-process).

    bench/startup.py [--runs 21] [--build build/release] [--platforms offscreen,xvfb]

Build first: cmake --build --preset release --target talvaris talvaris-localbackend startup-bare-window."""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import whole_process  # noqa: E402


def start_local_backend(build, folder, env_file):
    backend = subprocess.Popen(
        [os.path.join(build, "localbackend", "talvaris-localbackend"), "--env-file", env_file, "--data-dir",
         os.path.join(folder, "backend")], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    for _ in range(300):
        if os.path.exists(env_file):
            return backend
        if backend.poll() is not None:
            break
        time.sleep(0.1)
    backend.kill()
    sys.exit("the local backend did not start")


def start_xvfb(folder):
    """An X server on a free display; its process and display name."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24",
                               "-nolisten", "tcp"], pass_fds=(write,), stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=folder)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def measure(programs, env, runs):
    """Interleaved runs of each program after one warm-up launch each."""
    for command in programs.values():
        whole_process.run(command, env, mark="first-frame")
    results = {name: [] for name in programs}
    for _ in range(runs):
        for name, command in programs.items():
            results[name].append(whole_process.run(command, env, mark="first-frame"))
    return results


def in_process_ms(run):
    return float(run.output.split("first-frame", 1)[1].split()[0])


def report(platform, results):
    bare = results["bare window"]
    print(f"\n{platform}")
    print("| program | first frame ms, median (min-max) | in-process ms | peak MiB | time / bare, median "
          "of pairs (min-max) | memory / bare |")
    print("| --- | --- | --- | --- | --- | --- |")
    for name, rs in results.items():
        seconds = [r.seconds * 1000 for r in rs]
        peaks = [r.peak_mib for r in rs]
        time_ratio = whole_process.pair_ratios(seconds, [r.seconds * 1000 for r in bare])
        memory_ratio = whole_process.pair_ratios(peaks, [r.peak_mib for r in bare])
        print(f"| {name} | {whole_process.spread(seconds)} | {whole_process.spread([in_process_ms(r) for r in rs])} "
              f"| {whole_process.spread(peaks)} | {whole_process.spread(time_ratio, 2)} "
              f"| {whole_process.spread(memory_ratio, 2)} |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--platforms", default="offscreen,xvfb")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    programs = {
        "bare window": [os.path.join(build, "bench", "startup-bare-window"), "--size", "1280x720"],
        "talvaris": [os.path.join(build, "runner", "talvaris")],
    }
    assets = os.path.join(build, "runner", "assets")
    env_file = os.path.join(assets, ".env")
    os.makedirs(assets, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="talvaris-startup-") as folder:
        # The application reads its backend beside the executable; a file there is put back afterwards.
        saved = os.path.join(folder, "saved.env")
        if os.path.exists(env_file):
            shutil.move(env_file, saved)
        backend = start_local_backend(build, folder, env_file)
        servers = []
        try:
            env = {key: value for key, value in os.environ.items()
                   if key not in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY")}
            for part in ("home", "config", "data", "cache", "runtime"):
                os.makedirs(os.path.join(folder, part), mode=0o700)
            env.update(HOME=os.path.join(folder, "home"), XDG_CONFIG_HOME=os.path.join(folder, "config"),
                       XDG_DATA_HOME=os.path.join(folder, "data"), XDG_CACHE_HOME=os.path.join(folder, "cache"),
                       XDG_RUNTIME_DIR=os.path.join(folder, "runtime"), TALVARIS_FIRST_FRAME="1")
            print(f"{args.runs} interleaved runs each, compiler: {whole_process.compiler(build)}")
            for platform in args.platforms.split(","):
                run_env = dict(env)
                if platform == "xvfb":
                    server, display = start_xvfb(folder)
                    servers.append(server)
                    run_env.update(QT_QPA_PLATFORM="xcb", DISPLAY=display)
                else:
                    run_env["QT_QPA_PLATFORM"] = platform
                report(platform, measure(programs, run_env, args.runs))
        finally:
            for server in servers:
                server.send_signal(signal.SIGTERM)
                server.wait()
            backend.send_signal(signal.SIGTERM)
            backend.wait()
            if os.path.exists(env_file):
                os.remove(env_file)
            if os.path.exists(saved):
                shutil.move(saved, env_file)


if __name__ == "__main__":
    main()
