#!/usr/bin/env python3
"""Start-up of the application against a bare Qt window, whole process, launched in turn: the time from
the launch to the first painted frame of the application's first screen (the bare window: of its label)
and the peak memory of each, offscreen and under Xvfb, with their ratios. The application runs against
the local stand-in backend twice: from a fresh home, where no session is stored and the sign-in page is
the first screen (the product signed out), and from a home with a fixed stored session, where the
restored workspace is. Each program also prints its own time from main to that frame (in-process), and the
application the time it took to create the composition root and its provider overrides: its share of the
first frame, per launch, is reported against the goal of under 10 %.

    bench/startup.py [--runs 21] [--build build/release] [--platforms offscreen,xvfb] [--before FILE]

--before names an executable of an earlier build, placed in the build's runner folder (it reads the same
assets/.env): it is launched in the same interleaved runs, so that a change is judged within one run.

Build first: cmake --build --preset release --target talvaris talvaris-localbackend startup-bare-window."""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import whole_process  # noqa: E402


# The stand-in's demo member (localbackend/demo_accounts.h): one organization, so the workspace opens at once.
MEMBER = ("member@demo.talvaris.test", "demo-member-1")
FIRST_FRAME = {"TALVARIS_FIRST_FRAME": "1"}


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


def start_backend_beside(build, folder):
    """The stand-in backend, its address written beside the executable (where the application reads it);
    a file there is kept aside until stop_backend."""
    assets = os.path.join(build, "runner", "assets")
    env_file = os.path.join(assets, ".env")
    os.makedirs(assets, exist_ok=True)
    saved = os.path.join(folder, "saved.env")
    if os.path.exists(env_file):
        shutil.move(env_file, saved)
    return env_file, saved, start_local_backend(build, folder, env_file)


def stop_backend(backend, env_file, saved):
    backend.send_signal(signal.SIGTERM)
    backend.wait()
    if os.path.exists(env_file):
        os.remove(env_file)
    if os.path.exists(saved):
        shutil.move(saved, env_file)


def fresh_environment(folder):
    """The environment with its own home and XDG folders under `folder`, no desktop session."""
    env = {key: value for key, value in os.environ.items()
           if key not in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY")}
    for part in ("home", "config", "data", "cache", "runtime"):
        os.makedirs(os.path.join(folder, part), mode=0o700, exist_ok=True)
    env.update(HOME=os.path.join(folder, "home"), XDG_CONFIG_HOME=os.path.join(folder, "config"),
               XDG_DATA_HOME=os.path.join(folder, "data"), XDG_CACHE_HOME=os.path.join(folder, "cache"),
               XDG_RUNTIME_DIR=os.path.join(folder, "runtime"))
    return env


def read_env_file(env_file):
    values = {}
    with open(env_file, encoding="utf-8") as lines:
        for line in lines:
            if "=" in line:
                key, value = line.strip().split("=", 1)
                values[key] = value.strip().strip('"')
    return values


def signed_in_session(env_file, email, password):
    """The session text a password sign-in at the stand-in gives, as the application stores it."""
    backend = read_env_file(env_file)
    request = urllib.request.Request(
        backend["SUPABASE_URL"].rstrip("/") + "/auth/v1/token?grant_type=password",
        data=json.dumps({"email": email, "password": password}).encode(), method="POST",
        headers={"Content-Type": "application/json", "apikey": backend["SUPABASE_PUBLISHABLE_KEY"]})
    with urllib.request.urlopen(request, timeout=30) as reply:
        return json.dumps(json.loads(reply.read()), separators=(",", ":"))


def home_resetter(env, session=None):
    """Puts the application's files in the home of `env` back as before the first launch, the same before
    every launch: its settings and data removed (a launch stores the account's language and its session
    there, and the next one would start from them) and, given a session, that session in the owner-only
    secrets file (the application falls back to it where no credential service runs)."""
    config = os.path.join(env["XDG_CONFIG_HOME"], "Talvaris")
    data = os.path.join(env["XDG_DATA_HOME"], "Talvaris")
    folder = os.path.join(data, "Talvaris")
    path = os.path.join(folder, "session-secrets.json")
    text = json.dumps({"supabase.auth.token": session}, separators=(",", ":")) if session else None

    def reset():
        for owned in (config, data):
            shutil.rmtree(owned, ignore_errors=True)
        if text is None:
            return
        os.makedirs(folder, mode=0o700, exist_ok=True)
        descriptor = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
        with os.fdopen(descriptor, "w", encoding="utf-8") as out:
            out.write(text)
    return reset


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


def measure(programs, runs):
    """Interleaved runs of each program after one warm-up launch each; a program is its command, its
    environment and what to do before each launch."""
    def launch(program):
        command, env, before = program
        if before is not None:
            before()
        return whole_process.run(command, env, mark="first-frame")

    for program in programs.values():
        launch(program)
    results = {name: [] for name in programs}
    for _ in range(runs):
        for name, program in programs.items():
            results[name].append(launch(program))
    return results


def in_process_ms(run):
    return float(run.output.split("first-frame", 1)[1].split()[0])


def compose_ms(run):
    return float(run.output.split(" compose ", 1)[1].split()[0])


COMPOSE_GOAL = 0.10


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
    print("\n| program | root + overrides ms | share of the in-process first frame, median (min-max) | goal |")
    print("| --- | --- | --- | --- |")
    for name, rs in results.items():
        if " compose " not in rs[0].output:
            continue
        shares = [compose_ms(r) / in_process_ms(r) for r in rs]
        met = "met" if sorted(shares)[len(shares) // 2] < COMPOSE_GOAL else "missed"
        print(f"| {name} | {whole_process.spread([compose_ms(r) for r in rs], 2)} "
              f"| {whole_process.spread([100 * x for x in shares])} % | under {100 * COMPOSE_GOAL:.0f} %: {met} |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=21)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--platforms", default="offscreen,xvfb")
    parser.add_argument("--before", help="an earlier build's executable, in the build's runner folder")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    bare = [os.path.join(build, "bench", "startup-bare-window"), "--size", "1280x720"]
    application = [os.path.join(build, "runner", "talvaris")]
    with tempfile.TemporaryDirectory(prefix="talvaris-startup-") as folder:
        env_file, saved, backend = start_backend_beside(build, folder)
        servers = []
        try:
            # The sign-in page: a home without a stored session. The restored workspace: a home whose
            # stored session is the demo member's, signed in once here. Each launch starts from those files.
            sign_in = fresh_environment(os.path.join(folder, "sign-in"))
            workspace = fresh_environment(os.path.join(folder, "workspace"))
            restore = home_resetter(workspace, signed_in_session(env_file, *MEMBER))
            reset = home_resetter(sign_in)
            print(f"{args.runs} interleaved runs each, compiler: {whole_process.compiler(build)}")
            for platform in args.platforms.split(","):
                if platform == "xvfb":
                    server, display = start_xvfb(folder)
                    servers.append(server)
                    display_env = {"QT_QPA_PLATFORM": "xcb", "DISPLAY": display}
                else:
                    display_env = {"QT_QPA_PLATFORM": platform}
                programs = {
                    "bare window": (bare, {**sign_in, **display_env}, None),
                    "talvaris signed out, sign-in page": (application, {**sign_in, **display_env, **FIRST_FRAME}, reset),
                    "talvaris, restored workspace": (application, {**workspace, **display_env, **FIRST_FRAME},
                                                     restore),
                }
                if args.before:
                    before = [os.path.abspath(args.before)]
                    programs["before, sign-in page"] = (before, {**sign_in, **display_env, **FIRST_FRAME}, reset)
                    programs["before, restored workspace"] = (
                        before, {**workspace, **display_env, **FIRST_FRAME}, restore)
                report(platform, measure(programs, args.runs))
        finally:
            for server in servers:
                server.send_signal(signal.SIGTERM)
                server.wait()
            stop_backend(backend, env_file, saved)


if __name__ == "__main__":
    main()
