#!/usr/bin/env python3
"""The local backend's cost per request, over its real loopback HTTP, the release build's
talvaris-localbackend as its own process:

- the demo organization's devices list read by RPC (get_devices_for_organization) against the same list
  read by REST (GET /rest/v1/devices), in requests per second at concurrency 1 and 8;
- one read (the REST list) and one write (a PATCH of the owner's preferences) with 1,000 and with 100,000
  rows in an unrelated table, two servers side by side: the median time of one request in each round (a
  write waits for the disk, whose stalls on a shared machine would swamp a mean).

Each pair is measured in turn round after round (interleaved, so that the load of a shared machine falls on
both), and a ratio is the median of the rounds' ratios.

    bench/localbackend_requests.py [--build build/release] [--rounds 7] [--seconds 1.0]

Build first: cmake --build --preset release --target talvaris-localbackend."""

import argparse
import json
import multiprocessing
import os
import signal
import socket
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

OWNER_EMAIL = "owner@demo.talvaris.test"
OWNER_PASSWORD = "demo-owner-1"
OWNER_ID = "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b01"
ORGANIZATION = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01"
KEY = "sb_publishable_talvaris_local"


class Connection:
    """One keep-alive HTTP/1.1 connection: a request out, its whole answer in."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port))
        self.socket.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.buffer = b""

    def send(self, method, path, headers, body=b""):
        head = f"{method} {path} HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        for name, value in headers.items():
            head += f"{name}: {value}\r\n"
        head += f"Content-Length: {len(body)}\r\n\r\n"
        self.socket.sendall(head.encode() + body)
        while b"\r\n\r\n" not in self.buffer:
            self.read()
        end = self.buffer.index(b"\r\n\r\n")
        lines = self.buffer[:end].decode().split("\r\n")
        status = int(lines[0].split(" ")[1])
        length = 0
        for line in lines[1:]:
            name, _, value = line.partition(":")
            if name.strip().lower() == "content-length":
                length = int(value.strip())
        while len(self.buffer) < end + 4 + length:
            self.read()
        answer = self.buffer[end + 4:end + 4 + length]
        self.buffer = self.buffer[end + 4 + length:]
        return status, answer

    def read(self):
        chunk = self.socket.recv(1 << 20)
        if not chunk:
            raise RuntimeError("the server closed the connection")
        self.buffer += chunk


class Server:
    def __init__(self, tool, folder, ballast):
        self.tool = tool
        self.folder = folder
        self.ballast = ballast

    def start(self):
        self.process = subprocess.Popen([self.tool, "--data-dir", self.folder], stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        line = self.process.stdout.readline().decode()
        if not line.startswith("Talvaris local backend at http://127.0.0.1:"):
            raise RuntimeError(f"the server said {line!r}")
        self.port = int(line.split("127.0.0.1:")[1].split(" ")[0])

    def stop(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.communicate(timeout=60)

    def prepare(self):
        """Seeds the demo world, then adds the unrelated table with `ballast` rows to the file."""
        self.start()
        self.stop()
        database = sqlite3.connect(os.path.join(self.folder, "backend.sqlite3"))
        database.execute("INSERT INTO backend_tables (name, primary_key) VALUES ('bench_ballast', '[\"id\"]')")
        database.executemany(
            "INSERT INTO backend_rows (table_name, position, row) VALUES ('bench_ballast', ?, ?)",
            ((i, json.dumps({"id": i, "label": f"ballast row {i}", "amount": "12.50", "tags": ["a", "b"]}))
             for i in range(self.ballast)))
        database.commit()
        database.close()

    def sign_in(self):
        connection = Connection(self.port)
        status, answer = connection.send(
            "POST", "/auth/v1/token?grant_type=password", {"apikey": KEY, "Content-Type": "application/json"},
            json.dumps({"email": OWNER_EMAIL, "password": OWNER_PASSWORD}).encode())
        if status != 200:
            raise RuntimeError(f"sign-in answered {status}")
        self.token = json.loads(answer)["access_token"]


def requests(token):
    headers = {"apikey": KEY, "Authorization": f"Bearer {token}", "Content-Type": "application/json"}
    rest = ("GET", f"/rest/v1/devices?select=*&service_company_id=eq.{ORGANIZATION}&archived_at=is.null",
            headers, b"")
    rpc = ("POST", "/rest/v1/rpc/get_devices_for_organization", headers,
           json.dumps({"organization_id_input": ORGANIZATION}).encode())
    write = ("PATCH", f"/rest/v1/user_preferences?profile_id=eq.{OWNER_ID}", headers, b"")
    return {"rest": rest, "rpc": rpc, "write": write}


def run_for(port, request, seconds, start_at, results):
    """Sends `request` until `seconds` have passed from `start_at`; puts the count of answers and the median
    time of one."""
    connection = Connection(port)
    method, path, headers, body = request
    themes = [b'{"theme_mode": "dark"}', b'{"theme_mode": "light"}']
    while time.monotonic() < start_at:
        pass
    count = 0
    end = start_at + seconds
    times = []
    sent = time.monotonic()
    while sent < end:
        status, _ = connection.send(method, path, headers, body or (themes[count % 2] if method == "PATCH" else b""))
        answered = time.monotonic()
        times.append(answered - sent)
        sent = answered
        if status >= 300:
            raise RuntimeError(f"{method} {path} answered {status}")
        count += 1
    results.put((count, statistics.median(times)))


def measure(port, request, concurrency, seconds):
    """Requests per second of `concurrency` clients, each on its own connection, for `seconds`, and the
    median time of one request (of the first client)."""
    results = multiprocessing.Queue()
    start_at = time.monotonic() + 0.2
    workers = [multiprocessing.Process(target=run_for, args=(port, request, seconds, start_at, results))
               for _ in range(concurrency)]
    for worker in workers:
        worker.start()
    answers = [results.get() for _ in workers]
    for worker in workers:
        worker.join()
        if worker.exitcode != 0:
            raise RuntimeError("a client failed")
    return sum(count for count, _ in answers) / seconds, answers[0][1]


def spread(values, digits=2):
    return f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--seconds", type=float, default=1.0)
    args = parser.parse_args()
    tool = os.path.join(args.build, "localbackend", "talvaris-localbackend")
    with tempfile.TemporaryDirectory(prefix="talvaris-requests-") as folder:
        servers = [Server(tool, os.path.join(folder, str(rows)), rows) for rows in (1000, 100000)]
        for server in servers:
            server.prepare()
            server.start()
            server.sign_in()
        try:
            small, large = servers
            asked = {name: requests(server.token) for name, server in (("small", small), ("large", large))}
            rates = {(kind, c): [] for kind in ("rest", "rpc") for c in (1, 8)}
            micros = {(kind, size): [] for kind in ("rest", "write") for size in ("small", "large")}
            for _ in range(args.rounds):
                for concurrency in (1, 8):
                    for kind in ("rest", "rpc"):
                        rates[(kind, concurrency)].append(
                            measure(small.port, asked["small"][kind], concurrency, args.seconds)[0])
                for kind in ("rest", "write"):
                    for size, server in (("small", small), ("large", large)):
                        micros[(kind, size)].append(
                            1e6 * measure(server.port, asked[size][kind], 1, args.seconds)[1])
        finally:
            for server in servers:
                server.stop()
    print(f"talvaris-localbackend of {args.build}, {args.rounds} interleaved rounds of {args.seconds:g} s, "
          f"{os.cpu_count()} CPUs")
    print("| devices list | concurrency | REST requests/s | RPC requests/s | RPC / REST, median of rounds (min-max) |")
    print("| --- | --- | --- | --- | --- |")
    for concurrency in (1, 8):
        rest = rates[("rest", concurrency)]
        rpc = rates[("rpc", concurrency)]
        ratios = [b / a for a, b in zip(rest, rpc)]
        print(f"| demo organization | {concurrency} | {spread(rest, 0)} | {spread(rpc, 0)} | {spread(ratios)} |")
    print("| request (median of each round) | µs with 1,000 ballast rows | µs with 100,000 "
          "| 100,000 / 1,000, median of rounds (min-max) |")
    print("| --- | --- | --- | --- |")
    for kind, label in (("rest", "read (REST devices list)"), ("write", "write (PATCH user_preferences)")):
        a = micros[(kind, "small")]
        b = micros[(kind, "large")]
        print(f"| {label} | {spread(a, 0)} | {spread(b, 0)} | {spread([y / x for x, y in zip(a, b)])} |")


if __name__ == "__main__":
    multiprocessing.set_start_method("fork")
    main()
