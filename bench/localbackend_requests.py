#!/usr/bin/env python3
"""The local backend's cost per request, over its real loopback HTTP, the release build's
talvaris-localbackend as its own process:

- the demo organization's devices list read by RPC (get_devices_for_organization) against the same list
  read by REST (GET /rest/v1/devices), in requests per second at concurrency 1 and 8;
- one read (the REST list) and one write (a PATCH of the owner's preferences) with 1,000 and with 100,000
  rows in an unrelated table, two servers side by side: the median time of one request in each round (a
  write waits for the disk, whose stalls on a shared machine would swamp a mean);
- the same read and write with 100 and with 10,000 rows of others in the tables they reach (another
  organization's devices, other people's preferences and memberships) and in an unrelated table.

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
    def __init__(self, tool, folder, ballast, crowd=False):
        self.tool = tool
        self.folder = folder
        self.ballast = ballast
        self.crowd = crowd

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
        """Seeds the demo world, then adds the unrelated table with `ballast` rows to the file; with `crowd`,
        as many rows of others to the tables the requests read and write: another organization's devices,
        other people's preferences and their memberships of that organization."""
        self.start()
        self.stop()
        database = sqlite3.connect(os.path.join(self.folder, "backend.sqlite3"))
        database.execute("INSERT INTO backend_tables (name, primary_key) VALUES ('bench_ballast', '[\"id\"]')")
        database.executemany(
            "INSERT INTO backend_rows (table_name, position, row) VALUES ('bench_ballast', ?, ?)",
            ((i, json.dumps({"id": i, "label": f"ballast row {i}", "amount": "12.50", "tags": ["a", "b"]}))
             for i in range(self.ballast)))
        if self.crowd:
            other = "0c0ffee0-0000-4000-8000-000000000001"
            for table, make in (
                    ("devices", lambda row, i: {**row, "id": f"0c0ffee1-0000-4000-8000-{i:012d}",
                                                "service_company_id": other, "customer_id": None,
                                                "location_id": None, "name": f"Other device {i}"}),
                    ("user_preferences", lambda row, i: {**row, "profile_id": f"0c0ffee3-0000-4000-8000-{i:012d}"}),
                    ("organization_memberships",
                     lambda row, i: {**row, "id": f"0c0ffee4-0000-4000-8000-{i:012d}",
                                     "profile_id": f"0c0ffee3-0000-4000-8000-{i:012d}",
                                     "service_company_id": other, "membership_role": "member"})):
                first, end = database.execute(
                    "SELECT row, (SELECT max(position) + 1 FROM backend_rows WHERE table_name = ?1) "
                    "FROM backend_rows WHERE table_name = ?1 ORDER BY position LIMIT 1", (table,)).fetchone()
                row = json.loads(first)
                database.executemany(
                    "INSERT INTO backend_rows (table_name, position, row) VALUES (?, ?, ?)",
                    ((table, end + i, json.dumps(make(row, i))) for i in range(self.ballast)))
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
        servers = {"small": Server(tool, os.path.join(folder, "1000"), 1000),
                   "large": Server(tool, os.path.join(folder, "100000"), 100000),
                   "few": Server(tool, os.path.join(folder, "crowd-100"), 100, crowd=True),
                   "many": Server(tool, os.path.join(folder, "crowd-10000"), 10000, crowd=True)}
        for server in servers.values():
            server.prepare()
            server.start()
            server.sign_in()
        try:
            small = servers["small"]
            asked = {name: requests(server.token) for name, server in servers.items()}
            rates = {(kind, c): [] for kind in ("rest", "rpc") for c in (1, 8)}
            micros = {(kind, size): [] for kind in ("rest", "write") for size in servers}
            for _ in range(args.rounds):
                for concurrency in (1, 8):
                    for kind in ("rest", "rpc"):
                        rates[(kind, concurrency)].append(
                            measure(small.port, asked["small"][kind], concurrency, args.seconds)[0])
                for kind in ("rest", "write"):
                    for size, server in servers.items():
                        micros[(kind, size)].append(
                            1e6 * measure(server.port, asked[size][kind], 1, args.seconds)[1])
        finally:
            for server in servers.values():
                server.stop()
    print(f"talvaris-localbackend of {args.build}, {args.rounds} interleaved rounds of {args.seconds:g} s, "
          f"{os.cpu_count()} CPUs, load {os.getloadavg()[0]:.1f}")
    print("| devices list | concurrency | REST requests/s | RPC requests/s | RPC / REST, median of rounds (min-max) |")
    print("| --- | --- | --- | --- | --- |")
    for concurrency in (1, 8):
        rest = rates[("rest", concurrency)]
        rpc = rates[("rpc", concurrency)]
        ratios = [b / a for a, b in zip(rest, rpc)]
        print(f"| demo organization | {concurrency} | {spread(rest, 0)} | {spread(rpc, 0)} | {spread(ratios)} |")
    for (few, many, heading) in (
            ("small", "large", "| request (median of each round) | µs with 1,000 ballast rows | µs with 100,000 "
             "| 100,000 / 1,000, median of rounds (min-max) |"),
            ("few", "many", "| request (median of each round) | µs with 100 rows of others in each table | "
             "µs with 10,000 | 10,000 / 100, median of rounds (min-max) |")):
        print(heading)
        print("| --- | --- | --- | --- |")
        for kind, label in (("rest", "read (REST devices list)"), ("write", "write (PATCH user_preferences)")):
            a = micros[(kind, few)]
            b = micros[(kind, many)]
            print(f"| {label} | {spread(a, 0)} | {spread(b, 0)} | {spread([y / x for x, y in zip(a, b)])} |")

if __name__ == "__main__":
    multiprocessing.set_start_method("fork")
    main()
