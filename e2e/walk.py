#!/usr/bin/env python3
"""The end-to-end walk of the real executable.

Under a virtual X server (Xvfb) of its own, against the local backend with a fresh demo world, a scripted person signs in as
each demo account the backend prints, visits every page of the sidebar, opens the create and edit dialogs
of the built modules, saves a valid record, cancels another and closes detail dialogs, and takes the
DXF-to-document tool's demo drawing to a PDF (the open dialog answers with it, after a broken DXF that
the DXF tools refuse before anything is charged), a hand-made drawing shape into its 3D view and the saved
demo photo project to its PDF (saves land in the walk's folder). The pointer and the keyboard are the X server's (xdotool); what the window shows and when it has
settled come from the probe built into talvaris-e2e (e2e/probe.h). A crash, a hang (a step that does not settle in time), an
application error, an error box or a page saying "not available" fails the walk. It prints every page and
dialog it went through.

    e2e/walk.py --build build/release          # the build folder holding e2e/talvaris-e2e
"""
import argparse
import json
import math
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

STEP_TIMEOUT_S = float(os.environ.get("TALVARIS_E2E_STEP_TIMEOUT", "60"))
SCREEN = "1600x1000x24"


class WalkFailure(Exception):
    pass


def log(line):
    print(line, flush=True)


# --- the local backend -------------------------------------------------------------------------------


class Backend:
    """The stand-in backend with a fresh demo world; writes the application's environment file."""

    def __init__(self, build, folder, env_file):
        self.banner = os.path.join(folder, "backend.txt")
        os.makedirs(os.path.dirname(env_file), exist_ok=True)
        if os.path.exists(env_file):
            os.remove(env_file)
        self.env_file = env_file
        self.process = subprocess.Popen(
            [os.path.join(build, "localbackend", "talvaris-localbackend"), "--data-dir",
             os.path.join(folder, "backend"), "--env-file", env_file],
            stdout=open(self.banner, "w"), stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 60
        while not os.path.exists(env_file):
            if self.process.poll() is not None:
                raise WalkFailure("the local backend did not start:\n" + open(self.banner).read())
            if time.monotonic() > deadline:
                raise WalkFailure("the local backend wrote no environment file in 60 s")
            time.sleep(0.05)

    def accounts(self):
        # "  <email> / <password>  <who>" as the backend prints its demo accounts.
        deadline = time.monotonic() + 10
        while True:
            found = [m.groups() for m in re.finditer(r"^  (\S+@\S+) / (\S+) +(.+)$", open(self.banner).read(), re.M)]
            if found or time.monotonic() > deadline:
                return found
            time.sleep(0.05)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
        if os.path.exists(self.env_file):
            os.remove(self.env_file)


# --- the application and its probe --------------------------------------------------------------------


class Screen:
    """One snapshot of the window: the probe's nodes, with helpers to find and relate them."""

    def __init__(self, reply):
        self.origin = reply["origin"]
        self.dpr = reply["dpr"]
        self.nodes = reply["nodes"]
        for i, n in enumerate(self.nodes):
            n["index"] = i

    def ancestors(self, node):
        while "parent" in node:
            node = self.nodes[node["parent"]]
            yield node

    def under(self, node):
        return [n for n in self.nodes if any(a is node for a in self.ancestors(n))]

    def find(self, key=None, id=None, prefix=None, idprefix=None, text=None, pattern=None, within=None, hittable=True):
        pool = self.under(within) if within is not None else self.nodes
        out = []
        for n in pool:
            if hittable and not n.get("hittable"):
                continue
            if key is not None and n.get("key") != key:
                continue
            if id is not None and n.get("id") != id:
                continue
            if idprefix is not None and not n.get("id", "").startswith(idprefix):
                continue
            if prefix is not None and not n.get("key", "").startswith(prefix):
                continue
            if text is not None and n.get("text") != text:
                continue
            if pattern is not None and not re.search(pattern, n.get("text", "") or n.get("label", "")):
                continue
            out.append(n)
        return out

    def one(self, what, **kw):
        found = self.find(**kw)
        if not found:
            raise WalkFailure(f"{what}: nothing on the screen matches {kw}")
        return found[0]

    def texts(self, within=None):
        pool = self.under(within) if within is not None else self.nodes
        return [n["text"] for n in pool if n.get("text")]

    def dialogs(self):
        return [n for n in self.nodes if n.get("dialog")]

    def popups(self):
        return [n for n in self.nodes if n.get("popup")]

    def button_of(self, node):
        """The pressable element around a label: the nearest keyed or button ancestor, else the node."""
        for a in self.ancestors(node):
            if a.get("button") or a.get("type", "").endswith("Button"):
                return a
        return node


def field_of(screen, node):
    """The text fields at, under or (for a field's inner box) just above the node."""
    fields = [n for n in [node] + screen.under(node) if n.get("field")]
    if not fields and "parent" in node and screen.nodes[node["parent"]].get("field"):
        fields = [screen.nodes[node["parent"]]]
    return fields


class App:
    def __init__(self, build, folder, name, stderr_path, lang="en_US.UTF-8"):
        self.socket_path = os.path.join(folder, f"probe-{name}.sock")
        env = dict(os.environ)
        env.update({
            "TALVARIS_PROBE_SOCKET": self.socket_path,
            "XDG_DATA_HOME": os.path.join(folder, name, "data"),
            "XDG_CONFIG_HOME": os.path.join(folder, name, "config"),
            "XDG_CACHE_HOME": os.path.join(folder, name, "cache"),
            "LANG": lang,
            "LANGUAGE": lang.split("_")[0].split(".")[0],
            "QT_QPA_PLATFORM": "xcb",  # the virtual X server's window, whatever the caller's platform
        })
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1")
        self.stderr_path = stderr_path
        self.process = subprocess.Popen([os.path.join(build, "e2e", "talvaris-e2e")], env=env,
                                        stdout=subprocess.DEVNULL, stderr=open(stderr_path, "w"))
        self.inputs = 0
        self.sock = None
        deadline = time.monotonic() + STEP_TIMEOUT_S
        while self.sock is None:
            self.check_alive("starting")
            try:
                s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                s.connect(self.socket_path)
                self.sock = s
            except (FileNotFoundError, ConnectionRefusedError):
                s.close()
                if time.monotonic() > deadline:
                    raise WalkFailure("hang: the probe did not listen")
                time.sleep(0.05)
        self.reader = self.sock.makefile("r")
        self.idle("the first screen")

    def stderr_tail(self, lines=40):
        try:
            return "".join(open(self.stderr_path, errors="replace").readlines()[-lines:])
        except OSError:
            return ""

    def check_alive(self, step):
        code = self.process.poll()
        if code is not None:
            how = f"signal {-code} ({signal.Signals(-code).name})" if code < 0 else f"exit code {code}"
            raise WalkFailure(f"crash while {step}: the application ended with {how}\n{self.stderr_tail()}")
        for line in open(self.stderr_path, errors="replace"):
            if "Błąd aplikacji" in line or "ERROR: AddressSanitizer" in line or "runtime error:" in line:
                raise WalkFailure(f"application error while {step}: {line.strip()}\n{self.stderr_tail()}")

    def request(self, message, step, timeout):
        self.sock.settimeout(timeout)
        try:
            self.sock.sendall((json.dumps(message) + "\n").encode())
            line = self.reader.readline()
        except (OSError, socket.timeout) as e:
            self.check_alive(step)
            raise WalkFailure(f"hang while {step}: the probe did not answer ({e})")
        if not line:
            time.sleep(0.5)  # the process is going: let its exit status show
            self.check_alive(step)
            raise WalkFailure(f"crash while {step}: the probe's connection closed")
        return json.loads(line)

    def idle(self, step):
        reply = self.request({"cmd": "idle", "inputs": self.inputs, "quiet_ms": 100,
                              "timeout_ms": int(STEP_TIMEOUT_S * 1000)}, step, STEP_TIMEOUT_S + 10)
        self.check_alive(step)
        if not reply.get("ok"):
            raise WalkFailure(f"hang while {step}: {reply.get('why')}")

    def screen(self, step="reading the screen"):
        reply = self.request({"cmd": "snapshot"}, step, STEP_TIMEOUT_S)
        return Screen(reply)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True)

    def press(self, x, y, button):
        # xdotool waits its repeat delay (100 ms) after the last click too; the press and release keep
        # their own short gap, and the idle that follows waits for the app.
        self.xdotool("mousemove", str(x), str(y), "click", "--delay", "0", button)

    def click(self, screen, node, step):
        # The pixel holding the node's centre: the probe judges a node pressable by its centre, and a centre
        # at 719.8 of a 720-pixel window rounded to 720 would miss the window.
        left, top, width, height = node["rect"]
        x = math.floor(screen.origin[0] + (left + width / 2) * screen.dpr)
        y = math.floor(screen.origin[1] + (top + height / 2) * screen.dpr)
        self.press(x, y, "1")
        self.inputs += 1
        self.idle(step)

    def wheel(self, screen, x, y, button, step):
        """One step of the wheel (button 5 down, 4 up) at the surface position (x, y)."""
        self.press(math.floor(screen.origin[0] + x * screen.dpr), math.floor(screen.origin[1] + y * screen.dpr), button)
        self.inputs += 1
        self.idle(step)

    def key(self, name, step):
        self.xdotool("key", name)
        self.inputs += 1
        self.idle(step)

    def type_into(self, screen, field, text, step):
        """Clicks into the field (a key, or {"id": semantics id}) and types `text` after what it holds."""
        where = field if isinstance(field, dict) else {"key": field}
        target = screen.one(step, **where)
        inputs = field_of(screen, target)
        self.click(screen, inputs[0] if inputs else target, step)
        before = inputs[0].get("text", "") if inputs else ""
        self.xdotool("type", "--delay", "5", "--", text)
        deadline = time.monotonic() + STEP_TIMEOUT_S
        while True:
            self.idle(step)
            now = self.screen(step)
            holder = now.find(hittable=False, **where)
            shown = [n.get("text", "") for h in holder for n in field_of(now, h)]
            if any(s == before + text for s in shown):
                return now
            if time.monotonic() > deadline:
                raise WalkFailure(f"hang while {step}: the field shows {shown}, not {before + text!r}")
            time.sleep(0.05)

    def quit(self):
        if self.process.poll() is not None:
            return  # it ended before: reported where it did
        if self.process.poll() is None:
            try:
                self.request({"cmd": "quit"}, "quitting", 10)
                self.process.wait(20)
            except (WalkFailure, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()
        code = self.process.returncode
        if code is not None and code < 0 and code != -signal.SIGKILL:
            raise WalkFailure(f"crash on quitting: signal {-code}\n{self.stderr_tail()}")


# --- what the walk checks on every screen ---------------------------------------------------------------

UNAVAILABLE_KEYS = ("workspace-page-not-in-build", "workspace-detail-unavailable")
# The placeholder's and dead ends' words in the three languages.
UNAVAILABLE = re.compile(r"not (yet )?available|module unavailable|nie jest (jeszcze |teraz )?dostępn|moduł niedostępny|"
                         r"nicht verfügbar", re.I)
# What the application does not do by design, said beside its disabled control (README): not a dead end.
STATED_LIMITS = ("drawing-import-unavailable",)
# Sidebar entries whose module is not in this build yet: the placeholder title they show, and the entries
# (key prefixes) that lead there. Their placeholder is reported, not failed; once the page is built, the
# entry fails the walk until it is taken off this list.
PENDING_PAGES: dict = {}


def pending_entry(key):
    return any(key.startswith(p) for prefixes in PENDING_PAGES.values() for p in prefixes)


# Dead ends that the sidebar offers today, by entry: reported, not failed, until mended; an entry that works
# again fails the walk until it is taken off this list.
KNOWN_DEAD_ENDS: dict = {}


class Pending(Exception):
    """The page is a placeholder of PENDING_PAGES."""


def check_screen(screen, where):
    for n in screen.nodes:
        if n.get("error"):
            raise WalkFailure(f"{where}: an error box is shown ({n.get('type')})")
        if n.get("key") in UNAVAILABLE_KEYS:
            shown = screen.texts(n)
            if n["key"] == "workspace-page-not-in-build" and shown and shown[0] in PENDING_PAGES:
                raise Pending(shown[0])
            raise WalkFailure(f"{where}: the page is a placeholder ({n['key']}): {' / '.join(shown)}")
        if (n.get("text") and UNAVAILABLE.search(n["text"]) and not n.get("field")
                and n.get("key") not in STATED_LIMITS):
            raise WalkFailure(f"{where}: the page says {n['text']!r}")


class Report:
    def __init__(self):
        self.passed = 0
        self.failed = []
        self.pending_pages = []
        self.details_walked = set()
        self.saves_walked = set()

    def step(self, line):
        self.passed += 1
        log("  " + line)

    def pending(self, line):
        self.pending_pages.append(line)
        log("  pending: " + line)

    def fail(self, what, error):
        self.failed.append(f"{what}: {error}")
        log(f"  FAILED {what}: {error}")


# --- walking the sidebar ------------------------------------------------------------------------------

SIDEBAR_PREFIXES = ("sidebar-", "personal-menu-")
# Signing out ends the walk of a person; the website entries open the system's browser, outside the window.
NOT_WALKED = ("personal-menu-logout", "sidebar-logout", "sidebar-group-toggle", "sidebar-menu", "sidebar-website",
              "personal-menu-website", "sidebar-modules-retry")
# Buttons that open a create or edit dialog, in the three languages ("change ..." buttons submit forms).
OPENS_DIALOG = re.compile(r"^(Add|New|Create|Edit|Invite|Dodaj|Nowy|Nowa|Nowe|Utwórz|Edytuj|Zaproś|"
                          r"Hinzufügen|Neu|Neue|Neuer|Erstellen|Bearbeiten|Einladen)\b")
# Controls whose text reads like a dialog opener but that switch the surface: not swept.
SWITCHES_SURFACE = ("platform-service-notice",)
CLOSES_DIALOG = re.compile(r"^(Cancel|Close|Back|Done|Not now|Anuluj|Zamknij|Wróć|Gotowe|Nie teraz|Abbrechen|"
                           r"Schließen|Zurück|Fertig)$")


def label_of(screen, node):
    return " ".join(t for t in screen.texts(node) if t).strip() or node.get("label") or node.get("key", "?")


def reveal(app, key, step):
    """The screen with the sidebar entry `key` in view: the sidebar's wheel turned until it can be pressed."""
    screen = app.screen(step)
    for direction in ("5", "4"):  # down, then back up
        for _ in range(30):
            found = screen.find(key=key, hittable=False)
            if not found:
                return screen, None
            if found[0].get("hittable"):
                return screen, found[0]
            panel = screen.find(key="sidebar-menu", hittable=False) or [found[0]]
            left, top, width, height = panel[0]["rect"]
            app.wheel(screen, left + width / 2, top + height / 2, direction, step)
            screen = app.screen(step)
    return screen, None


def expand_groups(app, step):
    """Opens every closed group of the sidebar (its tile's toggle shows "expand_more")."""
    for _ in range(20):
        screen = app.screen(step)
        closed = [n for n in screen.find(key="sidebar-group-toggle", hittable=False)
                  if any(c.get("icon") == "expand_more" for c in screen.under(n)) and "parent" in n]
        if not closed:
            return screen
        tile = screen.nodes[closed[0]["parent"]].get("key")
        screen, _ = reveal(app, tile, step)
        toggle = [n for n in screen.find(key="sidebar-group-toggle")
                  if "parent" in n and screen.nodes[n["parent"]].get("key") == tile]
        if not toggle:
            raise WalkFailure(f"{step}: the sidebar group {tile} cannot be brought into view")
        app.click(screen, toggle[0], step)
    raise WalkFailure(f"{step}: the sidebar's groups do not stay open")


def sidebar_keys(screen):
    keys = []
    for n in screen.nodes:
        k = n.get("key", "")
        if (k.startswith(SIDEBAR_PREFIXES) and k not in NOT_WALKED and k not in keys and
                not k.startswith("sidebar-group-") and n.get("type") in ("GestureDetector", "material::ListTile")):
            keys.append(k)
    return keys


def content(screen):
    """The nodes of the page, without the sidebar and the context switcher."""
    def chrome(n):
        k = n.get("key", "")
        return k == "sidebar-menu" or k.startswith(SIDEBAR_PREFIXES) or k in ("acting-context-switcher", "session-logout")
    return [n for n in screen.nodes if not chrome(n) and not any(chrome(a) for a in screen.ancestors(n))]


def close_dialog(app, screen, dialog, step):
    closers = [n for n in screen.under(dialog) if n.get("text") and CLOSES_DIALOG.match(n["text"]) and n.get("hittable")]
    if closers:
        app.click(screen, screen.button_of(closers[0]), step)
    else:
        app.key("Escape", step)
    after = app.screen(step)
    if after.dialogs():
        raise WalkFailure(f"{step}: the dialog stays open")
    return after


def sweep_dialogs(app, back, page, report, context):
    """Opens each create/edit dialog the page offers, and cancels it."""
    screen = app.screen(page)
    tried = set()
    while True:
        candidates = []
        for n in content(screen):
            t = n.get("text", "")
            if not t or n.get("field") or not OPENS_DIALOG.match(t) or not n.get("hittable"):
                continue
            b = screen.button_of(n)
            if b is n or not b.get("enabled", True) or (t, b.get("key")) in tried:
                continue
            if b.get("key") in SWITCHES_SURFACE or b.get("id") in SWITCHES_SURFACE:
                continue
            candidates.append((t, b))
        if not candidates:
            return
        text, button = candidates[0]
        tried.add((text, button.get("key")))
        step = f"{context} / {page}: {text}"
        try:
            app.click(screen, button, step)
            after = app.screen(step)
            check_screen(after, step)
            dialogs = after.dialogs()
            if dialogs:
                title = (after.texts(dialogs[-1]) or ["(untitled)"])[0]
                close_dialog(app, after, dialogs[-1], step)
                report.step(f"dialog {context} / {page} > {text}: \"{title}\" opened and cancelled")
            else:
                report.step(f"page {context} / {page} > {text}: opened (no dialog)")
        except WalkFailure as e:
            if app.process.poll() is not None:
                raise  # the person's walk ends here and reports it once
            report.fail(step, e)
        # Back to the page for the next one.
        screen = app.screen(page)
        if screen.dialogs():
            screen = close_dialog(app, screen, screen.dialogs()[-1], page)
        if back:
            screen = back()


def back_to_entry(app, key, page):
    expand_groups(app, page)
    screen, target = reveal(app, key, page)
    if target:
        app.click(screen, target, page)
        screen = app.screen(page)
    return screen


def walk_tabs(app, report, context):
    """A page without a sidebar: each of its tabs (the labels on the tab bar's first row), else the page."""
    screen = app.screen(context)
    bars = [n for n in screen.nodes if "tabs" in n.get("key", "").lower() and n.get("hittable")]
    labels = []
    if bars:
        texts = [n for n in screen.under(bars[0]) if n.get("text") and n.get("hittable")]
        if texts:
            top = min(t["rect"][1] for t in texts)
            labels = [t["text"] for t in texts if abs(t["rect"][1] - top) < 4]
    if not labels:
        report.step(f"page {context}: {' / '.join(screen.texts()[:3])} (no sidebar)")
        sweep_dialogs(app, None, context, report, context)
        return

    def open_tab(label):
        now = app.screen(context)
        tab = now.find(text=label)
        if not tab:
            raise WalkFailure(f"{context}: the tab {label!r} is gone")
        app.click(now, now.button_of(tab[0]) if now.button_of(tab[0]) is not tab[0] else tab[0], context)
        return app.screen(context)

    for label in labels:
        where = f"{context} / {label}"
        try:
            page = open_tab(label)
            check_screen(page, where)
            report.step(f"page {where}")
            sweep_dialogs(app, lambda: open_tab(label), label, report, context)
        except WalkFailure as e:
            if app.process.poll() is not None:
                raise
            report.fail(where, e)


def walk_sidebar(app, report, context):
    screen = expand_groups(app, context)
    keys = sidebar_keys(screen)
    if not keys:
        raise WalkFailure(f"{context}: no sidebar entry is shown")
    for key in keys:
        expand_groups(app, context)
        screen, entry = reveal(app, key, context)
        if entry is None:
            report.fail(f"{context} / {key}", "the entry is gone from the sidebar or cannot be brought into view")
            continue
        name = label_of(screen, entry)
        where = f"{context} / {name}"
        try:
            app.click(screen, entry, where)
            page = app.screen(where)
            known = KNOWN_DEAD_ENDS.get(key)
            try:
                check_screen(page, where)
            except Pending as p:
                report.pending(f"page {where}: {p} is not in this build yet")
                continue
            except WalkFailure as e:
                if known:
                    report.pending(f"page {where}: known dead end ({e})")
                    continue
                raise
            if pending_entry(key):
                raise WalkFailure(f"{where}: the page is built now; take {key} off PENDING_PAGES")
            if known:
                raise WalkFailure(f"{where}: the page works now; take it off KNOWN_DEAD_ENDS")
            report.step(f"page {where}")
            sweep_dialogs(app, lambda: back_to_entry(app, key, name), name, report, context)
            walk_page_saves(app, report, key, where, lambda: back_to_entry(app, key, name))
            if key in DETAIL_PAGES:
                opener, dialogs, marker = DETAIL_PAGES[key]
                detail = opener(app, where)
                if detail is None:
                    log(f"  ({where}: nothing to open)")
                else:
                    walk_record_dialogs(app, report, f"{where} / {detail}", dialogs, marker)
                    report.details_walked.add(key)
        except WalkFailure as e:
            if app.process.poll() is not None:
                raise
            report.fail(where, e)


# --- dialogs walked with a record ----------------------------------------------------------------------

# (name, the control that opens it, the fields typed into (replacing what they hold), the control that
# closes it). Each runs twice in a row: the release build once crashed when such a dialog closed.
DEVICE_PAGE_DIALOGS = [
    ("device edit saved", {"id": "device_details_edit"}, [], {"id": "device_form_save"}),
    ("service history entry saved", {"id": "service_history_add_entry"},
     [({"id": "add_service_history_title"}, "Pump replaced"),
      ({"id": "add_service_history_description"}, "Circulation pump"),
      ({"id": "add_service_history_technician"}, "Jan Kowal")], {"id": "add_service_history_save"}),
    ("service history entry cancelled", {"id": "service_history_add_entry"},
     [({"id": "add_service_history_title"}, "Not kept")], {"id": "add_service_history_cancel"}),
    ("service history entry details closed", {"text": "Pump replaced"}, [],
     {"id": "service_history_entry_details_close"}),
    ("maintenance plan added", {"id": "maintenance_plan_add"},
     [({"id": "maintenance_plan_form_title"}, "Pressure check"), ({"id": "maintenance_plan_form_interval"}, "90")],
     {"id": "maintenance_plan_form_save"}),
    ("maintenance plan add cancelled", {"id": "maintenance_plan_add"},
     [({"id": "maintenance_plan_form_title"}, "Not kept")], {"id": "maintenance_plan_form_cancel"}),
    ("maintenance plan details closed", {"idprefix": "maintenance_plan_details_"}, [],
     {"id": "maintenance_plan_details_close"}),
]


def open_first_device(app, where):
    """Opens the first device of the list from its row; the device's name."""
    step = f"{where}: opening the first device"
    screen = app.screen(step)
    table = screen.find(prefix="devices-")
    table = [t for t in table if t.get("type") == "material::Card"]
    if not table:
        return None
    cells = [n for n in screen.under(table[0]) if n.get("text") and n.get("hittable")]
    if len(cells) < 2:
        raise WalkFailure(f"{step}: the device table is empty")
    header = cells[0]["rect"][1]
    rows = [c for c in cells if c["rect"][1] > header + 20]
    if not rows:
        raise WalkFailure(f"{step}: the device table has no rows")
    name = rows[0]["text"]
    app.click(screen, rows[0], step)
    screen = app.screen(step)
    check_screen(screen, step)
    if not screen.find(id="device_details_edit"):
        raise WalkFailure(f"{step}: the device's page did not open")
    return name


# Pages a list opens, walked with their dialogs: the sidebar entry, how the page opens from its list, the
# dialogs, and what shows that the page is still there.
DETAIL_PAGES = {
    "sidebar-destination-devices_primary_customers": (open_first_device, DEVICE_PAGE_DIALOGS,
                                                      {"id": "device_details_edit"}),
}


def replace_text(app, screen, field, text, step):
    where = field if isinstance(field, dict) else {"key": field}
    screen, target = bring_into_view(app, where, step)
    inputs = field_of(screen, target)
    if not inputs:
        raise WalkFailure(f"{step}: {where} holds no text field")
    app.click(screen, inputs[0], step)
    app.xdotool("key", "ctrl+a", "BackSpace")
    deadline = time.monotonic() + STEP_TIMEOUT_S
    while True:
        app.idle(step)
        now = app.screen(step)
        holder = now.find(hittable=False, **where)
        if any(n.get("text", "x") == "" for h in holder for n in field_of(now, h)):
            break
        if time.monotonic() > deadline:
            raise WalkFailure(f"hang while {step}: the field does not clear")
    return app.type_into(now, field, text, step)


def bring_into_view(app, where, step):
    """The screen with a node matching `where` pressable: the wheel turned over the page (down, then up)
    while it is built but scrolled out of view."""
    screen = app.screen(step)
    for button in ("5", "4"):
        # Where the wheel turns: over the middle of the page; a node below the window is wheeled toward from
        # the page's foot, where a list under a fixed header (the tools page's) scrolls, or, when that moves
        # nothing (a dialog's footer there), from the middle.
        middle = False
        for _ in range(150):
            found = screen.find(**where)
            if found:
                return screen, found[0]
            built = screen.find(hittable=False, **where)
            if not built:
                raise WalkFailure(f"{step}: nothing on the screen matches {where}")
            left, top, width, height = built[0]["rect"]
            x = min(max(left + width / 2, 300), 1270)
            y = 690 if button == "5" and top + height / 2 > 690 and not middle else 360
            app.wheel(screen, x, y, button, step)
            screen = app.screen(step)
            moved = screen.find(hittable=False, **where)
            if moved and moved[0]["rect"] == built[0]["rect"] and y == 690:
                middle = True
    raise WalkFailure(f"{step}: {where} cannot be brought into view")


def control(app, where, step):
    screen, found = bring_into_view(app, where, step)
    return screen, (screen.button_of(found) if "text" in where or "pattern" in where else found)


# Faults the walk has found that are not mended yet, by dialog, with the words they show: reported, not
# failed; any other failure of that dialog still fails.
KNOWN_FAULTS: dict = {}


def walk_record_dialogs(app, report, where, dialogs, page_marker):
    for name, opener, fields, closer in dialogs:
        for round in (1, 2):
            step = f"{where}: {name} ({round})"
            try:
                screen, opening = control(app, opener, step)
                app.click(screen, opening, step)
                screen = app.screen(step)
                check_screen(screen, step)
                if not screen.dialogs():
                    # A late reply may have moved the page between the snapshot and the click: press the
                    # opener again only where it stands elsewhere now, so a dead button still fails.
                    screen, moved = control(app, opener, step)
                    if moved["rect"] != opening["rect"]:
                        app.click(screen, moved, step)
                        screen = app.screen(step)
                        check_screen(screen, step)
                if not screen.dialogs():
                    raise WalkFailure(f"{step}: no dialog opened")
                title = (screen.texts(screen.dialogs()[-1]) or ["(untitled)"])[0]
                for field, text in fields:
                    screen = replace_text(app, screen, field, text, step)
                screen, closing = control(app, closer, step)
                app.click(screen, closing, step)
                screen = app.screen(step)
                check_screen(screen, step)
                if screen.dialogs():
                    raise WalkFailure(f"{step}: the dialog stays open: {' / '.join(screen.texts(screen.dialogs()[-1]))[:300]}")
                if not screen.find(**page_marker):
                    raise WalkFailure(f"{step}: the page is gone after the dialog closed")
                report.step(f"dialog {where} > {name}: \"{title}\" ({round})")
            except WalkFailure as e:
                if app.process.poll() is not None:
                    raise
                if name in KNOWN_FAULTS and KNOWN_FAULTS[name].search(str(e)):
                    report.pending(f"known fault: {step}: {e}")
                else:
                    report.fail(step, e)
                screen = app.screen(step)
                if screen.dialogs():
                    close_dialog(app, screen, screen.dialogs()[-1], step)
                break


# --- refused saves and the place kept ---------------------------------------------------------------------


def close_dialogs(app, step):
    """Closes the dialogs on top of the page, a discard question after its form included."""
    for _ in range(4):
        screen = app.screen(step)
        if not screen.dialogs():
            return screen
        top = screen.dialogs()[-1]
        # A discard question after a form: discard (its cancel would lead back to the form).
        discard = [n for n in screen.under(top) if n.get("key", "").endswith("discard-confirm") and n.get("hittable")]
        closers = [n for n in screen.under(top) if n.get("text") and CLOSES_DIALOG.match(n["text"]) and n.get("hittable")]
        if discard:
            app.click(screen, discard[0], step)
        elif closers:
            app.click(screen, screen.button_of(closers[0]), step)
        else:
            app.key("Escape", step)
    raise WalkFailure(f"{step}: the dialogs do not close")


def refused_save(app, where, name, opener, fields, saver, reasons):
    """Opens a form, fills it with what must be refused and saves: the form stays, each reason shows, and the
    first is in view (pressable, not below the fold)."""
    step = f"{where}: {name}"
    screen, opening = control(app, opener, step)
    app.click(screen, opening, step)
    screen = app.screen(step)
    check_screen(screen, step)
    if not screen.dialogs():
        raise WalkFailure(f"{step}: no form opened")
    for field, text in fields:
        screen = replace_text(app, screen, field, text, step)
    screen, saving = control(app, saver, step)
    app.click(screen, saving, step)
    screen = app.screen(step)
    if not screen.dialogs():
        raise WalkFailure(f"{step}: the refused form closed")
    shown = screen.texts(screen.dialogs()[-1])
    missing = [r.pattern for r in reasons if not any(r.search(t) for t in shown)]
    if missing:
        raise WalkFailure(f"{step}: the reason is not shown: {missing} (the form shows {' / '.join(shown)[:400]})")
    if not screen.find(pattern=reasons[0].pattern):
        raise WalkFailure(f"{step}: the first reason is out of view")
    close_dialogs(app, step)
    return f"refused save {where} > {name}: {' / '.join(r.pattern for r in reasons)}"


# The reasons in the three languages.
NO_SUCH_DAY = re.compile(r"Podaj istniejący dzień|Enter a day that exists|existierenden Tag")
CHOOSE_FROM_LIST = re.compile(r"Wybierz z listy|Choose from the list|Wählen Sie aus der Liste")
CHOOSE_TIME = re.compile(r"Wybierz datę i godzinę|Choose a date and time|Wählen Sie Datum und Uhrzeit")
NO_MINUS = re.compile(r"bez znaku minus|without a minus sign|ohne Minuszeichen")
SEARCH_FIRST = re.compile(r"sprawdź wyniki wyszukiwania|Check the search results|Prüfen Sie die Suchergebnisse")


def refused_resource(app, where):
    return refused_save(app, where, "a resource with 2020-02-31", {"key": "resource-add"},
                        [({"id": "resource-field-name"}, "Kompresor"),
                         ({"id": "resource-field-inspectionOn"}, "2020-02-31")],
                        {"key": "resource-form-save"}, [NO_SUCH_DAY])


def refused_rental(app, where):
    return refused_save(app, where, "a rental without equipment, customer or dates, at -50",
                        {"key": "rentals-create"}, [({"key": "rental-terms-amount"}, "-50")],
                        {"key": "rental-terms-save"}, [CHOOSE_FROM_LIST, CHOOSE_TIME, NO_MINUS])


def refused_worker(app, where):
    return refused_save(app, where, "a worker saved before the search", {"key": "worker-add"},
                        [({"id": "worker-name"}, "Jan Nowy")], {"key": "worker-save"}, [SEARCH_FIRST])


def waited_for(app, step, **where):
    """The screen once a node matching `where` is built (a list may still be loading)."""
    for _ in range(40):
        screen = app.screen(step)
        if screen.find(hittable=False, **where):
            return screen
        time.sleep(0.25)
    raise WalkFailure(f"{step}: nothing on the screen matches {where}: {' / '.join(screen.texts())[:400]}")


def leave_pushed_page(app, step):
    """Back from a page pushed over the workspace (its app bar's back arrow) until the sidebar shows."""
    for _ in range(4):
        screen = close_dialogs(app, step)
        if screen.find(key="sidebar-menu", hittable=False):
            return screen
        arrows = [n for n in screen.nodes if n.get("icon") == "arrow_back"]
        if not arrows:
            raise WalkFailure(f"{step}: no way back to the workspace")
        app.click(screen, screen.button_of(arrows[0]), step)
    raise WalkFailure(f"{step}: the workspace does not come back")


DEMO_EMPLOYEE = "worker-open-9a4b6c8d-1e2f-4a3b-8c5d-000000000001"  # 45.00 PLN net an hour


def worker_card_keeps_its_place(app, where):
    """Opens the employee's card, scrolls to the labour cost, saves the rate: the page stays there."""
    step = f"{where}: the worker's card after a save"
    try:
        return rate_saved_in_place(app, step)
    finally:
        leave_pushed_page(app, step)


def rate_saved_in_place(app, step):
    waited_for(app, step, key=DEMO_EMPLOYEE)
    screen, opening = control(app, {"key": DEMO_EMPLOYEE}, step)
    app.click(screen, opening, step)
    screen = app.screen(step)
    check_screen(screen, step)
    screen, tile = control(app, {"key": "worker-card-labor-cost"}, step)
    if not screen.find(key="workforce-rate-edit", hittable=False):
        app.click(screen, tile, step)
    screen, edit = control(app, {"key": "workforce-rate-edit"}, step)
    for _ in range(6):  # the labour cost well down the page, the card's name above the fold
        if not screen.find(key="worker-card-name"):
            break
        left, top, width, height = edit["rect"]
        app.wheel(screen, left + width / 2, top, "5", step)
        screen, edit = control(app, {"key": "workforce-rate-edit"}, step)
    if screen.find(key="worker-card-name"):
        raise WalkFailure(f"{step}: the card is too short to scroll")
    before = edit["rect"][1]
    app.click(screen, edit, step)
    screen = app.screen(step)
    if not screen.dialogs():
        raise WalkFailure(f"{step}: the rate editor did not open")
    screen = replace_text(app, screen, {"id": "workforce-rate-amount"}, "46", step)
    screen = replace_text(app, screen, {"id": "workforce-rate-reason"}, "Aneks", step)
    app.click(screen, screen.one(step, key="workforce-rate-save"), step)
    screen = app.screen(step)
    check_screen(screen, step)
    if screen.dialogs():
        raise WalkFailure(f"{step}: the rate editor stays open: {' / '.join(screen.texts(screen.dialogs()[-1]))[:300]}")
    after = screen.find(key="workforce-rate-edit")
    if not after:
        raise WalkFailure(f"{step}: the rate's button is out of view after the save (the page moved)")
    if abs(after[0]["rect"][1] - before) > 4 or screen.find(key="worker-card-name"):
        raise WalkFailure(f"{step}: the page moved from {before} to {after[0]['rect'][1]}")
    shoot = os.environ.get("TALVARIS_E2E_SHOTS")
    if shoot:
        app.request({"cmd": "grab", "path": os.path.join(shoot, "worker-card-after-save.png")}, step, STEP_TIMEOUT_S)
    return f"saved on {step}: the page kept its place ({before:.0f})"


# Pages whose saves are walked once per run, in the demo organization that holds the demo workers and
# resources: the entry's key prefix and the walks, in order.
SAVES_ORGANIZATION = "Serwis Maszyn Nowak"
PAGE_SAVES = [
    ("sidebar-destination-resources_all", (refused_resource,)),
    ("sidebar-destination-rentals_primary", (refused_rental,)),
    ("sidebar-destination-workers_primary", (refused_worker, worker_card_keeps_its_place)),
]


def walk_one(app, report, walk, where):
    """One scripted walk: its line reported, or its failure, after which its dialogs are closed; a crash
    ends the person's walk."""
    try:
        report.step(walk(app, where))
    except WalkFailure as e:
        if app.process.poll() is not None:
            raise
        report.fail(f"{where}: {walk.__name__}", e)
        close_dialogs(app, where)


def walk_page_saves(app, report, key, where, back):
    for prefix, walks in PAGE_SAVES:
        if not key.startswith(prefix) or prefix in report.saves_walked or SAVES_ORGANIZATION not in where:
            continue
        report.saves_walked.add(prefix)
        for walk in walks:
            walk_one(app, report, walk, where)
            back()


# The demo drawing the open dialog answers with, and the folder every save dialog writes into.
DEMO_DXF = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "src", "tools", "dxf_to_document",
                        "testdata", "demo.dxf")


def dxf_document_run(app, where):
    """The DXF-to-document tool takes the demo drawing to a PDF: chosen, its unit set to mm, previewed,
    exported (credits charged) and downloaded through the save dialog; the file is a PDF."""
    step = f"{where}: the demo drawing to a PDF"
    screen, entry = reveal(app, "personal-menu-tools", step)
    if entry is None:
        raise WalkFailure(f"{step}: no tools entry")
    app.click(screen, entry, step)
    for what in ({"key": "tool-card-dxf_to_document"}, {"key": "dxf-choose"}, {"key": "dxf-unit-auto"},
                 {"text": "mm"}, {"key": "dxf-preview"}, {"key": "dxf-export"}):
        screen = waited_for(app, step, **what)
        screen, node = control(app, what, step)
        app.click(screen, node, step)
        check_screen(app.screen(step), step)
    deadline = time.monotonic() + 60
    while not app.screen(step).find(hittable=False, key="dxf-download-drawing.pdf"):
        if time.monotonic() > deadline:
            raise WalkFailure(f"{step}: no download within 60 s: {' / '.join(app.screen(step).texts())[:300]}")
        time.sleep(0.5)
    screen, node = control(app, {"key": "dxf-download-drawing.pdf"}, step)
    app.click(screen, node, step)
    saved = saved_pdf("drawing.pdf", step)
    return f"{where}: the demo drawing became a PDF ({os.path.getsize(saved)} bytes)"


# The DXF the open dialog answers with first (twice): the demo drawing cut short, which no tool may take.
BROKEN_DXF_PICKS = 2


def broken_dxf(folder):
    with open(DEMO_DXF, "rb") as f:
        whole = f.read()
    path = os.path.join(folder, "broken.dxf")
    with open(path, "wb") as f:
        f.write(whole[: len(whole) // 2])
    return path


def open_tool(app, key, step):
    """The tools page from the personal menu, then the tool's card."""
    screen, entry = reveal(app, "personal-menu-tools", step)
    if entry is None:
        raise WalkFailure(f"{step}: no tools entry")
    app.click(screen, entry, step)
    press(app, {"key": f"tool-card-{key}"}, step)


def press(app, what, step):
    waited_for(app, step, **what)
    screen, node = control(app, what, step)
    app.click(screen, node, step)
    screen = app.screen(step)
    check_screen(screen, step)
    return screen


def no_failure_shown(screen, step):
    for key in ("tool-state-failure", "tool-state-unavailable", "photo-error", "drawing-service-refusal"):
        if screen.find(hittable=False, key=key):
            raise WalkFailure(f"{step}: {key}: {' / '.join(screen.texts())[:400]}")


def saved_pdf(name, step):
    saved = os.path.join(os.environ["TALVARIS_E2E_SAVE_DIR"], name)
    deadline = time.monotonic() + 30
    while not (os.path.exists(saved) and os.path.getsize(saved) > 0):
        if time.monotonic() > deadline:
            raise WalkFailure(f"{step}: the download wrote no {saved}")
        time.sleep(0.25)
    with open(saved, "rb") as f:
        if not f.read(5) == b"%PDF-":
            raise WalkFailure(f"{step}: {saved} is not a PDF")
    return saved


def waited_until(app, step, seconds, **where):
    deadline = time.monotonic() + seconds
    while True:
        screen = app.screen(step)
        if screen.find(hittable=False, **where):
            return screen
        no_failure_shown(screen, step)
        if time.monotonic() > deadline:
            raise WalkFailure(f"{step}: no {where} within {seconds} s: {' / '.join(screen.texts())[:300]}")
        time.sleep(0.5)


def broken_dxf_refused(app, where):
    """A DXF cut short is refused where it is chosen, with its text: the preflight cannot be started (and
    charged) with it, and DXF-to-document does not send it on."""
    step = f"{where}: a broken DXF"
    open_tool(app, "dxf_step_preflight", step)
    press(app, {"key": "pick-dxf"}, step)
    screen = waited_for(app, step, key="preflight-message")
    submit = screen.find(hittable=False, key="preflight-submit")
    if submit and submit[0].get("enabled", True):
        raise WalkFailure(f"{step}: the comparison can still be started with the broken DXF")
    open_tool(app, "dxf_to_document", step)
    press(app, {"key": "dxf-choose"}, step)
    screen = waited_for(app, step, key="dxf-message")
    if screen.find(hittable=False, key="dxf-step2"):
        raise WalkFailure(f"{step}: DXF-to-document took the broken DXF")
    return f"{where}: a broken DXF was refused by the preflight and DXF-to-document, nothing started"


def drawing_hand_shape_3d(app, where):
    """Sketch -> CAD: a shape added by hand and saved, then "3D" before any thickness, and back to "2D"."""
    step = f"{where}: a hand-made shape in 3D"
    open_tool(app, "drawing_to_dxf", step)
    press(app, {"key": "drawing-manual"}, step)
    for field, value in (("drawing-feature-value:new:width", "120"), ("drawing-feature-value:new:height", "80")):
        screen, _ = bring_into_view(app, {"key": field}, step)
        app.type_into(screen, field, value, step)
    press(app, {"key": "drawing-shape-save"}, step)
    waited_until(app, step, 60, key="drawing-view-3d")
    screen = press(app, {"key": "drawing-view-3d"}, step)
    no_failure_shown(screen, step)
    press(app, {"key": "drawing-view-2d"}, step)
    return f"{where}: a hand-made shape was saved and shown in 3D and 2D"


def photo_run(app, where):
    """Photo to documentation from the saved demo project: calibrated again by the stand-in, its PDF
    generated and downloaded through the save dialog."""
    step = f"{where}: the demo photo to a PDF"
    open_tool(app, "photo_to_documentation", step)
    press(app, {"key": "drafts-list"}, step)
    screen = press(app, {"prefix": "draft:"}, step)
    if screen.find(hittable=False, key="draft-discard-open"):
        press(app, {"key": "draft-discard-open"}, step)
    screen = waited_until(app, step, 60, key="photo-generate")
    calibrate = screen.find(key="photo-calibrate")
    if calibrate and calibrate[0].get("enabled", True):
        press(app, {"key": "photo-calibrate"}, step)
        waited_until(app, step, 60, key="photo-generate")
    press(app, {"key": "photo-generate"}, step)
    waited_until(app, step, 60, key="photo-download-photo-documentation.pdf")
    press(app, {"key": "photo-download-photo-documentation.pdf"}, step)
    saved = saved_pdf("photo-documentation.pdf", step)
    return f"{where}: the demo photo became a PDF ({os.path.getsize(saved)} bytes)"


# The tool runs, by the account (its email) that walks them on its own account's pages; the broken DXF
# first, while the open dialog still answers with it.
TOOL_RUNS = [("owner", broken_dxf_refused), ("owner", dxf_document_run), ("owner", drawing_hand_shape_3d),
             ("owner", photo_run)]


def walk_tool_runs(app, report, email, where):
    for account, run in TOOL_RUNS:
        if account not in email or run.__name__ in report.saves_walked:
            continue
        report.saves_walked.add(run.__name__)
        walk_one(app, report, run, where)


# --- one person ---------------------------------------------------------------------------------------


def sign_in(app, email, password):
    screen = app.screen("the sign-in page")
    check_screen(screen, "the sign-in page")
    screen = app.type_into(screen, "login-email", email, "typing the email")
    screen = app.type_into(screen, "login-password", password, "typing the password")
    app.click(screen, screen.one("signing in", key="login-submit"), "signing in")
    screen = app.screen("signing in")
    if screen.find(key="login-submit"):
        raise WalkFailure(f"signing in as {email}: the sign-in page stays: {' / '.join(screen.texts())[:300]}")
    return screen


def enter_buttons(screen):
    return screen.find(prefix="enter-organization-")


def walk_person(build, folder, email, password, who, report):
    """The person's own account (its sidebar), then each organization it may enter, one after the other."""
    name = email.split("@")[0]
    log(f"{email} ({who})")
    app = App(build, folder, name, os.path.join(folder, f"{name}.stderr.txt"))
    try:
        screen = sign_in(app, email, password)
        check_screen(screen, f"{email}: the first page")
        report.step(f"signed in as {email}")
        person = next((n["text"] for n in screen.find(key="personal-account-name")), None)
        organizations = len(enter_buttons(screen))
        if sidebar_keys(screen):
            walk_sidebar(app, report, name)
        else:
            walk_tabs(app, report, name)
        walk_tool_runs(app, report, email, name)
        for i in range(organizations):
            back_to_organizations(app, name, person)
            screen = app.screen(name)
            enters = enter_buttons(screen)
            if i >= len(enters):
                raise WalkFailure(f"{name}: organization {i + 1} is no longer offered")
            organization = " ".join(screen.texts(screen.nodes[enters[i]["parent"]])[:1])
            app.click(screen, enters[i], f"{name}: entering {organization}")
            context = f"{name} / {organization}"
            screen = app.screen(context)
            try:
                check_screen(screen, context)
            except Pending:
                pass  # the workspace opens where the person was last; the sidebar walk reports it
            if sidebar_keys(expand_groups(app, context)):
                walk_sidebar(app, report, context)
            else:
                walk_tabs(app, report, context)
    except WalkFailure as e:
        report.fail(email, e)
    finally:
        try:
            app.quit()
        except WalkFailure as e:
            report.fail(email, e)


def back_to_organizations(app, context, person):
    """The personal account's list of organizations: from its own menu, else through the acting-context
    switcher (its entry named after the person) first."""
    screen = app.screen(context)
    if not screen.find(key="personal-menu-organizations", hittable=False):
        screen, switcher = reveal(app, "acting-context-switcher", context)
        if not switcher:
            raise WalkFailure(f"{context}: no way back to the personal account")
        app.click(screen, switcher, context)
        screen = app.screen(context)
        own = screen.find(text=person)
        if not own:
            raise WalkFailure(f"{context}: the switcher does not offer {person}: {screen.texts()[:20]}")
        app.click(screen, own[0], context)
    screen, entry = reveal(app, "personal-menu-organizations", context)
    if not entry:
        raise WalkFailure(f"{context}: the personal account has no organizations entry")
    app.click(screen, entry, context)
    if not enter_buttons(app.screen(context)):
        raise WalkFailure(f"{context}: the personal account's organizations are not shown")


def start_x_server():
    """A virtual X server of the walk's own on a free display; it names the display once it accepts clients."""
    ready, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", SCREEN, "-nolisten", "tcp"],
                              pass_fds=(write,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(ready) as r:
        if not select.select([r], [], [], 60)[0]:
            server.kill()
            raise SystemExit("e2e: the virtual X server did not start in 60 s")
        display = r.readline().strip()
    if not display:
        raise SystemExit("e2e: the virtual X server did not start")
    os.environ["DISPLAY"] = ":" + display
    return server


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder")
    parser.add_argument("--only", help="walk only the accounts whose email contains this")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    xserver = start_x_server()
    folder = tempfile.mkdtemp(prefix="talvaris-e2e-")
    report = Report()
    backend = None
    os.environ["TALVARIS_E2E_OPEN_FILE"] = ":".join([broken_dxf(folder)] * BROKEN_DXF_PICKS +
                                                    [os.path.abspath(DEMO_DXF)])
    os.environ["TALVARIS_E2E_SAVE_DIR"] = os.path.join(folder, "saved")
    os.makedirs(os.environ["TALVARIS_E2E_SAVE_DIR"])
    try:
        log(f"e2e: walking {build}/e2e/talvaris-e2e against the local backend")
        backend = Backend(build, folder, os.path.join(build, "e2e", "assets", ".env"))
        accounts = backend.accounts()
        if not accounts:
            raise WalkFailure("the local backend printed no demo account")
        for email, password, who in accounts:
            if args.only and args.only not in email:
                continue
            walk_person(build, folder, email, password, who.strip(), report)
    except WalkFailure as e:
        report.fail("the walk", e)
    finally:
        if backend:
            backend.stop()
        xserver.terminate()
        xserver.wait()
    for key in DETAIL_PAGES:
        if key not in report.details_walked and not args.only:
            report.fail(key, "no account opened this page's records: its dialogs went unwalked")
    for prefix, _ in PAGE_SAVES:
        if prefix not in report.saves_walked and not args.only:
            report.fail(prefix, "no account reached this page: its saves went unwalked")
    for account, run in TOOL_RUNS:
        if run.__name__ not in report.saves_walked and not args.only:
            report.fail(run.__name__, f"no {account} account walked this tool run")
    for p in report.pending_pages:
        log(f"pending: {p}")
    for f in report.failed:
        log(f"FAILED {f}")
    log(f"e2e: {report.passed} passed, {len(report.failed)} failed")
    if not report.failed:
        shutil.rmtree(folder, ignore_errors=True)
    else:
        log(f"e2e: the application's output is kept in {folder}")
    return 1 if report.failed else 0


if __name__ == "__main__":
    sys.exit(main())
