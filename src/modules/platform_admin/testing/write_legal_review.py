#!/usr/bin/env python3
"""Writes a reviewed legal-document file: write_legal_review.py OUT KEY VERSION APPROVAL PL EN DE [--bad-digest]."""
import hashlib
import json
import sys


def main(argv):
    out, key, version, approval, pl, en, de = argv[1:8]
    texts = {"pl": pl, "en": en, "de": de}
    digests = {lang: hashlib.sha256(text.encode("utf-8")).hexdigest() for lang, text in texts.items()}
    if "--bad-digest" in argv[8:]:
        digests["de"] = hashlib.sha256(b"other").hexdigest()
    review = {"schemaVersion": 1, "documentKey": key, "versionLabel": version, "approvalRef": approval,
              "content": texts, "sha256": digests}
    with open(out, "w", encoding="utf-8") as f:
        json.dump(review, f, ensure_ascii=False, indent=2)


if __name__ == "__main__":
    main(sys.argv)
