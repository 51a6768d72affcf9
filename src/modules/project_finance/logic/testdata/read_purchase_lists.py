#!/usr/bin/env python3
"""Reads the purchase-list golden files back with Python's csv module, as a spreadsheet import would."""
import csv
import io
import pathlib
import sys

HERE = pathlib.Path(__file__).parent
EXPECTED_ROWS = {
    "pl": [["Blacha stalowa", "2 mm", "12,5", "kg", "", "'=SUM(A1)"],
           ['Kabel "YDY" 3x2,5', "", "3", "szt.", "2026-12-01", "'  +48 123"],
           ["Taśma", "'-20°C", "0,25", "m", "", "'\tTab"],
           ["a=b", "'@home", "1000000", "m²", "2027-01-15", "note; with semicolon"]],
    "en": [["Blacha stalowa", "2 mm", "12.5", "kg", "", "'=SUM(A1)"],
           ['Kabel "YDY" 3x2,5', "", "3", "pcs", "2026-12-01", "'  +48 123"],
           ["Taśma", "'-20°C", "0.25", "m", "", "'\tTab"],
           ["a=b", "'@home", "1000000", "m²", "2027-01-15", "note; with semicolon"]],
    "de": [["Blacha stalowa", "2 mm", "12,5", "kg", "", "'=SUM(A1)"],
           ['Kabel "YDY" 3x2,5', "", "3", "Stk.", "2026-12-01", "'  +48 123"],
           ["Taśma", "'-20°C", "0,25", "m", "", "'\tTab"],
           ["a=b", "'@home", "1000000", "m²", "2027-01-15", "note; with semicolon"]],
}


def main() -> int:
    failures = []
    for language, expected in EXPECTED_ROWS.items():
        raw = (HERE / f"purchase_list_{language}.csv").read_bytes()
        if not raw.startswith(b"\xef\xbb\xbf"):
            failures.append(f"{language}: no byte-order mark")
        if not raw.endswith(b"\r\n") or b"\n" in raw.replace(b"\r\n", b""):
            failures.append(f"{language}: a row not ended by CR LF")
        text = raw.decode("utf-8-sig")
        rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=";", quotechar='"', strict=True))
        if len(rows[0]) != 6:
            failures.append(f"{language}: heading row has {len(rows[0])} cells")
        if rows[1:] != expected:
            failures.append(f"{language}: rows read back as {rows[1:]!r}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
