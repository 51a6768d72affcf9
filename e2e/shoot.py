#!/usr/bin/env python3
"""A picture of one screen of the running application, reached as a person would reach it.

Under a virtual X server of its own, against the local backend with a fresh demo world, it signs in as the
demo owner (or the account --account names), enters an organization, presses one control after the other
(each brought into view first; sidebar groups are opened), waits until the window has settled and writes
what it shows to a PNG. The window and the input are the same as the end-to-end walk's (e2e/walk.py).

    e2e/shoot.py --build build/release --page devices --out devices.png
    e2e/shoot.py --build build/release --out x.png key:sidebar-destination-projects 'text:Modernizacja kotłowni'
    e2e/shoot.py --build build/release --list      # the controls the organization's first screen offers
    e2e/shoot.py --build build/release --page platform-organization --size 700x720 --out narrow.png

A control is written `<how>:<value>` with how one of key, id, idprefix, prefix, text, pattern; a bare value
is a text (`first-device` opens the first row of a device list); `type:<key>=<text>` types into a field;
`show:<how>:<value>` presses nothing but scrolls the page until that control stands near the window's top
(a part of a long page below the fold); `wait:<how>:<value>` presses nothing but waits (60 s at most) until
that control is built (a run's result). Named pages (--page) are the controls of PAGES below.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import walk  # noqa: E402

# The screens scripts/screenshot offers by name: the organization to enter (None: the person's own
# account) and the controls pressed after entering it.
DEMO_ORGANIZATION = "Serwis Maszyn Nowak"
D = "key:sidebar-destination-"
T = "key:personal-menu-tools"  # the person's tools page: the credit balance and commerce shortcuts
A = "key:personal-menu-administration"  # the operator's home, on its organizations tab
OPS = "pattern:^(Operacje platformy|Platform operations|Plattformbetrieb)$"
OPS_CASE = "key:customer-case-c1000000-0000-4000-8000-000000000001"
S = "pattern:^(Ustawienia|Settings|Einstellungen)$"  # the operator's settings tab
RECRUIT = "key:recruitment-7a0c0000-0000-4000-8000-000000000011"
OFFER = "pattern:^(Oferta|Offering|Angebot)$"  # the operator's offer tab
OFFER_PRESETS = [A, OFFER, "key:offer-configuration", "key:preset-composition-e1000000-0000-4000-8000-000000000012"]
OFFER_CATALOG = [A, OFFER, "key:offer-configuration", "key:offer-configuration-modules"]
# The commercial configuration: the plans of the ready presets in the pricing mode (service_cmms open),
# the plan editor of its published plan, the access programmes, the discounts and a new code's editor.
OFFER_PLANS = [A, OFFER, "key:offer-price-presets", "key:commercial-preset-e1000000-0000-4000-8000-000000000001"]
OFFER_PROGRAMS = [A, OFFER, "key:offer-configuration", "key:offer-configuration-programs"]
OFFER_DISCOUNTS = [A, OFFER, "key:offer-discounts"]
BREVANTO = [A, OFFER, "key:offer-price-specialist", "text:Talvaris Brevanto",
            "pattern:^(Abonamenty Talvaris Brevanto|Talvaris Brevanto subscriptions|Talvaris Brevanto-Abonnements)$"]
PAYMENTS = [A, OPS, "key:payments-run", "key:mfa-enroll", "type:mfa-code=123456", "key:mfa-verify"]
# The settings' modules tab with the individual offer request open, and the operator's intake view.
SETTINGS_MODULES = ["key:sidebar-settings", "pattern:^(Moduły i dostęp|Modules and access|Module und Zugang)$"]
INTAKES = [A, OPS, "key:inbox-filter-intake"]
INTAKE = "a1d00000-0000-4000-8000-000000000002"
PAGES = {
    "personal": (None, []),
    "home": (DEMO_ORGANIZATION, []),
    "customers": (DEMO_ORGANIZATION, [D + "customers_primary"]),
    "customer": (DEMO_ORGANIZATION, [D + "customers_primary", "prefix:customer-open-"]),
    "customer-cases": (DEMO_ORGANIZATION, [D + "customer_cases_primary"]),
    "devices": (DEMO_ORGANIZATION, [D + "devices_primary_owned"]),
    "customer-devices": (DEMO_ORGANIZATION, [D + "devices_primary_customers"]),
    "device": (DEMO_ORGANIZATION, [D + "devices_primary_customers", "first-device"]),
    "maintenance": (DEMO_ORGANIZATION, [D + "maintenance_primary"]),
    "inventory": (DEMO_ORGANIZATION, [D + "inventory_primary"]),
    "rentals": (DEMO_ORGANIZATION, [D + "rentals_primary"]),
    "projects": (DEMO_ORGANIZATION, [D + "projects_primary"]),
    "project": (DEMO_ORGANIZATION, [D + "projects_primary", "prefix:project-b2d4f6a8-"]),
    "project-edit": (DEMO_ORGANIZATION, [D + "projects_primary", "prefix:project-b2d4f6a8-",
                                         "key:project-details-edit"]),
    "costs": (DEMO_ORGANIZATION, [D + "costs_primary"]),
    "resources": (DEMO_ORGANIZATION, [D + "resources_all"]),
    "resource": (DEMO_ORGANIZATION, [D + "resources_all", "prefix:resource-e5f7a9b1-3c5d-"]),
    "workforce": (DEMO_ORGANIZATION, [D + "workers_primary"]),
    # The demo member's own card, then the project of their assignment: the assigned project's view.
    "assigned-project": (DEMO_ORGANIZATION, [D + "workers_primary", "prefix:assignment-target-"]),
    "worker-edit": (DEMO_ORGANIZATION, [D + "workers_primary", "prefix:worker-expand-", "prefix:worker-edit-"]),
    "worker": (DEMO_ORGANIZATION, [D + "workers_primary", "prefix:worker-open-"]),
    "service-requests": (DEMO_ORGANIZATION, [D + "service_requests_primary_customers"]),
    "service-request-details": (DEMO_ORGANIZATION, [D + "service_requests_primary_customers",
                                                    "prefix:service-request-row-"]),
    "work-orders": (DEMO_ORGANIZATION, [D + "machine_service_work_orders_primary_service"]),
    "work-order-details": (DEMO_ORGANIZATION, [D + "machine_service_work_orders_primary_service",
                                               "prefix:work-order-row-"]),
    "calendar": (DEMO_ORGANIZATION, [D + "calendar_primary"]),
    "extensions": (DEMO_ORGANIZATION, [D + "calendar_primary", "key:calendar-extensions-action"]),
    "settings": (DEMO_ORGANIZATION, ["key:sidebar-settings"]),
    "commerce": (DEMO_ORGANIZATION, ["key:sidebar-commerce"]),
    "build-system": (DEMO_ORGANIZATION, ["key:sidebar-build-system"]),
    "module-catalog": (DEMO_ORGANIZATION, ["key:sidebar-module-catalog"]),
    "tools": (DEMO_ORGANIZATION, ["key:sidebar-tools"]),
    "tools-commerce": (None, [T]),
    "sheet-bend": (None, [T, "key:tool-card-sheet_bend"]),
    "drawing-to-dxf": (None, [T, "key:tool-card-drawing_to_dxf"]),
    # The review of the demo owner's bracket (two holes, a proposed rounded end), opened from saved projects.
    "drawing-to-dxf-review": (None, [T, "key:tool-card-drawing_to_dxf", "key:drafts-list",
                                     "key:draft:d7a00002-0000-4000-8000-000000000002"]),
    # The photo tool, and the demo owner's calibrated plate opened from its saved projects.
    "photo": (None, [T, "key:tool-card-photo_to_documentation"]),
    "photo-project": (None, [T, "key:tool-card-photo_to_documentation", "key:drafts-list",
                             "key:draft:f0700000-0000-4000-8000-000000000001"]),
    # The grouped reviews of the demo drafts: the plate with a rounded end and the drawing read without units.
    "drawing-to-dxf-rounded-end": (None, [T, "key:tool-card-drawing_to_dxf", "key:drafts-list",
                                          "key:draft:d7a00004-0000-4000-8000-000000000004"]),
    "drawing-to-dxf-source-review": (None, [T, "key:tool-card-drawing_to_dxf", "key:drafts-list",
                                            "key:draft:d7a00005-0000-4000-8000-000000000005"]),
    # The question editors' demo (a conflict, an intent angle, the rounded end, a choice, readings, placements).
    "drawing-to-dxf-questions": (None, [T, "key:tool-card-drawing_to_dxf", "key:drafts-list",
                                        "key:draft:d7a00006-0000-4000-8000-000000000006"]),
    # The DXF document tool; with --open-file the drawing chosen (scripts/run's demo: localbackend's demo.dxf).
    "dxf-to-document": (None, [T, "key:tool-card-dxf_to_document"]),
    # The DXF/STEP preflight; with --open-file twice (the DXF, then the STEP) the demo pair compared.
    "dxf-step-preflight": (None, [T, "key:tool-card-dxf_step_preflight"]),
    "contracts": (None, [T, "key:tool-card-contracts_b2b"]),
    "contracts-draft": (None, [T, "key:tool-card-contracts_b2b", "key:creator-start"]),
    "sheet-metal": (None, [T, "key:tool-card-sheet_metal"]),
    "tools-commerce-offers": (None, [T, "key:personal-shortcut-offers"]),
    "tools-commerce-confirmation": (None, [T, "key:personal-shortcut-offers", "prefix:personal-offer-buy-"]),
    "tools-commerce-orders": (None, [T, "key:personal-shortcut-orders"]),
    "tools-commerce-invoice": (None, [T, "key:personal-shortcut-orders", "prefix:personal-order-review-",
                                      "key:personal-order-invoice"]),
    "platform-organizations": (None, [A]),
    "platform-accounts": (None, [A, "pattern:^(Konta osobiste|Personal accounts|Persönliche Konten)$"]),
    # The details of the commercial organization at 1500.5 EUR, and of the demo one under Beta.
    "platform-organization": (None, [A, "key:organization-details-5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c15"]),
    "platform-organization-demo": (None, [A, "key:organization-details-5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c14"]),
    # The organization whose modules are an internal set: its set editor with a change previewed.
    "platform-organization-internal": (None, [A, "key:organization-details-5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c16",
                                              "key:po-module-set-module-rentals", "key:po-module-set-preview-button"]),
    "platform-inventory": (None, [A, "pattern:^(Katalog dostawców i produktów|Supplier and product catalog|"
                                     "Lieferanten- und Produktkatalog)$"]),
    # The operations tab with the demo invoice request expanded, and its status note dialog.
    "platform-operations": (None, [A, OPS, OPS_CASE]),
    "platform-operations-note": (None, [A, OPS, OPS_CASE, OPS_CASE + "-in_progress"]),
    # The settings tab: its hub, the operator data, the legal documents, the editor of the terms in edit and
    # in preview mode, and the privacy and cookies statement.
    "platform-settings": (None, [A, S]),
    "platform-settings-operator": (None, [A, S, "key:settings-operator-data"]),
    "platform-settings-legal": (None, [A, S, "key:settings-legal-documents"]),
    "platform-settings-editor": (None, [A, S, "key:settings-legal-documents", "key:edit-legal-terms"]),
    "platform-settings-editor-preview": (None, [A, S, "key:settings-legal-documents", "key:edit-legal-terms",
                                                "key:legal-preview-toggle"]),
    "platform-settings-privacy": (None, [A, S, "key:settings-privacy-cookies"]),
    # The recruitment view, and the programme offer of the pending application (a new organization, beta).
    "platform-recruitment": (None, [A, OPS, "key:inbox-filter-recruitment"]),
    "platform-offer-editor": (None, [A, OPS, RECRUIT + "-approve", "key:recruitment-approve-create",
                                     "key:recruitment-choose-program-beta"]),
    "platform-offer-summary": (None, [A, OPS, RECRUIT + "-approve", "key:recruitment-approve-create",
                                      "key:recruitment-choose-program-beta", "key:program-offer-step-up-required"]),
    # The offer tab: its price chips, the ready preset catalogue with the draft of service_cmms open, a new
    # preset's editor, the module catalogue management (its cards below the fold: --size 1280x1800) and the
    # dialog of a new definition.
    "platform-offer": (None, [A, OFFER]),
    "platform-offer-presets": (None, OFFER_PRESETS),
    "platform-offer-preset-editor": (None, [A, OFFER, "key:offer-configuration", "key:preset-add"]),
    "platform-offer-catalog": (None, OFFER_CATALOG),
    "platform-offer-item": (None, OFFER_CATALOG + ["key:add-catalog-definition"]),
    "platform-offer-config": (None, OFFER_PLANS),
    "platform-offer-config-plan": (None, OFFER_PLANS + ["key:edit-plan-b1000000-0000-4000-8000-000000000001"]),
    "platform-offer-config-programs": (None, OFFER_PROGRAMS),
    "platform-offer-config-discounts": (None, OFFER_DISCOUNTS),
    "platform-offer-config-discount": (None, OFFER_DISCOUNTS + ["key:discount-add"]),
    # The pricing section: the modules category with the devices module's prices open (on sale with a newer
    # draft in PLN and JPY), and the extensions category with the free add-on of an integration no module
    # implements (listed under the prices of modules not in the catalogue view).
    "platform-offer-prices": (None, [A, OFFER, "key:offer-price-modules", "key:module-price-product-devices"]),
    "platform-offer-extension-prices": (None, [A, OFFER, "key:offer-price-extensions",
                                               "key:offer-unavailable-module-prices"]),
    # The organization price editor in its three layouts: a module's focused price (the devices module's new
    # price), a plan's focused price (the service preset's plan, opened from its plan), and the general
    # layout of a new bundle; the preset base price card and its editor; the currency card and its editor.
    "platform-offer-price-module": (None, [A, OFFER, "key:offer-price-modules", "key:module-price-product-devices",
                                           "key:module-price-add-devices"]),
    "platform-offer-price-plan": (None, OFFER_PLANS + ["key:set-price-for-b1000000-0000-4000-8000-000000000001"]),
    # The variant editor still waiting for its preset and plan: the preset prices' own add button.
    "platform-offer-price-pending": (None, OFFER_PLANS + ["key:set-price-for-b1000000-0000-4000-8000-000000000001",
                                                          "pattern:^(Anuluj|Cancel|Abbrechen)$",
                                                          "key:owner-add-preset-price"]),
    "platform-offer-price-bundle": (None, [A, OFFER, "key:offer-price-modules", "key:owner-add-bundle"]),
    "platform-offer-preset-base": (None, OFFER_PLANS),
    "platform-offer-preset-base-editor": (None, OFFER_PLANS + [
        "key:set-preset-base-price-e1000000-0000-4000-8000-000000000011"]),
    "platform-offer-billing": (None, [A, OFFER, "key:offer-configuration", "key:offer-configuration-billing"]),
    "platform-offer-currency-editor": (None, [A, OFFER, "key:offer-configuration", "key:offer-configuration-billing",
                                              "key:currency-edit"]),
    # The tools category: the tool list (the sheet designer's card open), its per-run price in the quick
    # editor, the bulk price editor with a price ticked, the access dialog; the credit packs and a new pack's
    # editor; the account history limits under the programmes (configuration) with the member's override.
    "platform-offer-tools": (None, [A, OFFER, "key:owner-tool-sheet_metal"]),
    "platform-offer-tool-access": (None, [A, OFFER, "key:owner-tool-sheet_metal", "key:tool-access-sheet_metal"]),
    "platform-offer-tool-quick": (None, [A, OFFER, "key:owner-tool-sheet_metal",
                                         "key:tool-family-edit-d1000000-0000-4000-8000-000000000001"]),
    "platform-offer-tool-bulk": (None, [A, OFFER, "key:tool-bulk-prices",
                                        "key:bulk-price-d1000000-0000-4000-8000-000000000001"]),
    "platform-offer-credits": (None, [A, OFFER, "key:offer-price-credits",
                                      "key:credit-pack-d1000000-0000-4000-8000-000000000014"]),
    "platform-offer-credit-pack": (None, [A, OFFER, "key:offer-price-credits", "key:owner-add-credit-pack"]),
    "platform-offer-tool-history": (None, OFFER_PROGRAMS + ["key:tool-history-edit"]),
    # The specialist category: the desktop product's subscriptions card, and the editor of its package of
    # five named people.
    "platform-offer-specialist": (None, BREVANTO),
    "platform-offer-specialist-editor": (None, BREVANTO + ["key:brevanto-price-2-edit"]),
    # The payment orders after the second factor (the stand-in's code), and the bank-transfer settings.
    "platform-payments": (None, PAYMENTS),
    "platform-payments-settings": (None, PAYMENTS + ["key:payments-settings"]),
    "settings-modules": (DEMO_ORGANIZATION, SETTINGS_MODULES + ["key:individual-offer-tile"]),
    "platform-intakes": (None, INTAKES),
    "platform-intake-review": (None, INTAKES + ["key:intake-details-" + INTAKE]),
    "platform-intake-replies": (None, INTAKES + ["key:intake-replies-" + INTAKE]),
}

# Named pages seen by another demo account than the owner (unless --account names one).
PAGE_ACCOUNTS = {"assigned-project": "member", "platform-organizations": "operator",
                 "platform-organization": "operator", "platform-organization-demo": "operator",
                 "platform-organization-internal": "operator",
                 "platform-accounts": "operator", "platform-inventory": "operator",
                 "platform-operations": "operator", "platform-operations-note": "operator",
                 "platform-recruitment": "operator", "platform-offer-editor": "operator",
                 "platform-offer-summary": "operator"}
PAGE_ACCOUNTS.update({page: "operator" for page in PAGES
                      if page.startswith(("platform-settings", "platform-offer", "platform-payments",
                                          "platform-intake"))})

HOWS = ("key", "id", "idprefix", "prefix", "text", "pattern")


def parse_control(text):
    how, sep, value = text.partition(":")
    if sep and how == "type":
        field, _, typed = value.partition("=")
        return {"type": field, "text": typed}
    if sep and how in ("show", "wait"):
        return {how: parse_control(value)}
    if sep and how in HOWS:
        return {how: value}
    return {"text": text}


def press(app, where, step):
    """Presses the first control matching `where`: a sidebar entry through the sidebar's own scrolling,
    anything else brought into view over the page; "first-device" opens the device list's first row."""
    if "show" in where:
        show(app, where["show"], step)
        return
    if "wait" in where:
        deadline = time.monotonic() + 60
        while not app.screen(step).find(hittable=False, **where["wait"]):
            if time.monotonic() > deadline:
                raise walk.WalkFailure(f"{step}: {where['wait']} did not come within 60 s")
            time.sleep(0.5)
        app.idle(step)
        return
    if "type" in where:
        screen, _ = walk.bring_into_view(app, {"key": where["type"]}, step)
        walk.replace_text(app, screen, {"key": where["type"]}, where["text"], step)
        return
    if where == {"text": "first-device"}:
        if walk.open_first_device(app, step) is None:
            raise walk.WalkFailure(f"{step}: no device list is shown")
        return
    if "key" in where and where["key"].startswith(walk.SIDEBAR_PREFIXES):
        walk.expand_groups(app, step)
        screen, entry = walk.reveal(app, where["key"], step)
        if entry is None:
            raise walk.WalkFailure(f"{step}: the sidebar has no entry {where['key']}")
    else:
        screen, entry = walk.control(app, where, step)
    app.click(screen, entry, step)


def show(app, where, step, top=250):
    """Scrolls the page until the node matching `where` (pressable or not) starts just below `top` (in
    surface pixels, under the page's fixed header), or the page moves no further."""
    screen = app.screen(step)
    found = screen.find(hittable=False, **where)
    if not found:
        raise walk.WalkFailure(f"{step}: nothing on the screen matches {where}")
    went_down = went_up = False
    for _ in range(150):
        left, y, width, _ = found[0]["rect"]
        if top - 10 <= y <= top + 60 or (went_down and went_up and y > top + 60):
            return  # in place, or one wheel step back up after passing it
        down = y > top + 60
        went_down = went_down or down
        went_up = went_up or (went_down and not down)
        app.wheel(screen, min(max(left + width / 2, 300), 1270), 360, "5" if down else "4", step)
        screen = app.screen(step)
        moved = screen.find(hittable=False, **where)
        if not moved:
            raise walk.WalkFailure(f"{step}: {where} went from the screen while scrolling")
        if moved[0]["rect"] == found[0]["rect"]:
            return
        found = moved


def enter(app, organization, step):
    screen = app.screen(step)
    for button in walk.enter_buttons(screen):
        card = screen.texts(screen.nodes[button["parent"]])
        if organization in card:
            app.click(screen, button, step)
            return
    raise walk.WalkFailure(f"{step}: the personal home offers no organization named {organization}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, help="the build folder holding e2e/talvaris-e2e")
    parser.add_argument("--out", default="screenshot.png", help="the PNG to write")
    parser.add_argument("--page", choices=sorted(PAGES), help="a named screen (its organization and controls)")
    parser.add_argument("--organization", help=f"the organization to enter (default {DEMO_ORGANIZATION})")
    parser.add_argument("--account", help="the demo account whose email contains this (default: the owner, or "
                        "the page's own account)")
    parser.add_argument("--lang", default=os.environ.get("LANG", "pl_PL.UTF-8"), help="the system language")
    parser.add_argument("--ui-language", help="the application's language as its language page names it "
                        "(\"English\", \"Deutsch\"), chosen there after signing in")
    parser.add_argument("--size", help="the window's size WxH in screen pixels, set once the controls are "
                        "pressed (default: the application's own, 1280x720)")
    parser.add_argument("--list", action="store_true",
                        help="print the pressable controls (by key or id) of the screen reached instead")
    parser.add_argument("--open-file", action="append", default=[],
                        help="a file the open dialogs answer with, in the order given (the dialog is not shown)")
    parser.add_argument("--save-dir", help="the folder every save dialog writes into, under the suggested name")
    parser.add_argument("controls", nargs="*", help="the controls pressed after entering, in order")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    if args.account is None:
        args.account = PAGE_ACCOUNTS.get(args.page, "owner")
    organization, controls = PAGES[args.page] if args.page else (DEMO_ORGANIZATION, [])
    if args.organization is not None:
        organization = args.organization or None
    controls = [parse_control(c) for c in controls + args.controls]
    out = os.path.abspath(args.out)
    os.makedirs(os.path.dirname(out), exist_ok=True)

    if args.open_file:
        os.environ["TALVARIS_E2E_OPEN_FILE"] = ":".join(os.path.abspath(f) for f in args.open_file)
    if args.save_dir:
        os.environ["TALVARIS_E2E_SAVE_DIR"] = os.path.abspath(args.save_dir)
    xserver = walk.start_x_server()
    folder = tempfile.mkdtemp(prefix="talvaris-shot-")
    backend = app = None
    try:
        backend = walk.Backend(build, folder, os.path.join(build, "e2e", "assets", ".env"))
        account = next((a for a in backend.accounts() if args.account in a[0]), None)
        if account is None:
            raise walk.WalkFailure(f"the local backend has no demo account matching {args.account!r}")
        app = walk.App(build, folder, "shot", os.path.join(folder, "shot.stderr.txt"), lang=args.lang)
        walk.sign_in(app, account[0], account[1])
        if args.ui_language:
            for i, where in enumerate(({"key": "personal-menu-language"}, {"key": "personal-language"},
                                       {"text": args.ui_language})):
                press(app, where, f"choosing the language {args.ui_language} ({i + 1})")
            if organization:
                # The language page stays open; the organizations are one menu entry away.
                press(app, {"key": "personal-menu-organizations"}, "back to the organizations")
        if organization:
            enter(app, organization, f"entering {organization}")
        for i, where in enumerate(controls):
            press(app, where, f"control {i + 1} ({where})")
        if args.list:
            screen = walk.expand_groups(app, "listing the controls")
            for n in screen.nodes:
                if n.get("hittable") and (n.get("key") or n.get("id")):
                    how = f"key:{n['key']}" if n.get("key") else f"id:{n['id']}"
                    print(f"{how}  {walk.label_of(screen, n)[:60]}")
            return 0
        if args.size:
            width, _, height = args.size.partition("x")
            if not (width.isdigit() and height.isdigit()):
                raise walk.WalkFailure(f"--size takes WxH, such as 700x720, not {args.size!r}")
            # The application's is the one named window of the virtual screen.
            app.xdotool("search", "--onlyvisible", "--name", ".", "windowsize", "%@", width, height)
            time.sleep(0.5)  # the window manager-less resize reaches the application
            app.idle("resizing the window")
        time.sleep(0.3)  # the last frame's paint reaches the surface
        app.idle("before the picture")
        reply = app.request({"cmd": "grab", "path": out}, "taking the picture", walk.STEP_TIMEOUT_S)
        if not reply.get("ok"):
            raise walk.WalkFailure(reply.get("why", "the picture was not written"))
        print(f"screenshot: {out}")
        return 0
    except walk.WalkFailure as e:
        print(f"shoot: {e}", file=sys.stderr)
        print(f"shoot: the application's output is kept in {folder}", file=sys.stderr)
        folder = None
        return 1
    finally:
        if app:
            try:
                app.quit()
            except walk.WalkFailure:
                pass
        if backend:
            backend.stop()
        xserver.terminate()
        xserver.wait()
        if folder:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
