#!/usr/bin/env python3
"""Packs readable game data into the built-in "Params/" entries and their version list.

An entry is ID.json in a source folder, or the files of a folder named ID, or both. Its pieces are merged: objects key
by key, lists end to end, and any other value given twice is an error.
"""

import argparse
import base64
import json
import struct
import sys
import zlib
from pathlib import Path

# A version is a checksum, so nobody has to remember to raise it. It leaves room on both sides for the local server's
# own variants of the entry.
LOWEST_VERSION = 1000
VERSION_RANGE = 1_000_000_000


def merge(whole, piece):
    for key, value in piece:
        if key not in whole:
            whole[key] = value
        elif isinstance(value, dict) and isinstance(whole[key], dict):
            merge(whole[key], value.items())
        elif isinstance(value, list) and isinstance(whole[key], list):
            whole[key] += value
        else:
            raise ValueError(f'"{key}" is given twice')
    return whole


def read_entries(folders):
    entries = {}
    for folder in folders:
        for file in sorted(folder.rglob("*.json")):
            entry_id = file.relative_to(folder).parts[0].removesuffix(".json")
            try:
                piece = json.loads(file.read_bytes(), object_pairs_hook=lambda pairs: merge({}, pairs))
                if not isinstance(piece, dict):
                    raise ValueError("game data must be a JSON object")
                merge(entries.setdefault(entry_id, {}), piece.items())
            except ValueError as error:
                sys.exit(f"{file}: error: {error}")
    return entries


def envelope(entry):
    text = json.dumps({"segment": 0, "cohort": ""} | entry, separators=(",", ":"), allow_nan=False).encode()
    packed = base64.b64encode(struct.pack("<i", len(text)) + zlib.compress(text))
    return {"version": LOWEST_VERSION + zlib.crc32(text) % VERSION_RANGE, "format": 0, "data": packed.decode()}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=Path)
    parser.add_argument("sources", type=Path, nargs="+")
    arguments = parser.parse_args()

    envelopes = {entry_id: envelope(entry) for entry_id, entry in sorted(read_entries(arguments.sources).items())}
    files = {entry_id: [packed] for entry_id, packed in envelopes.items()}
    files["versions"] = {entry_id: {"v": packed["version"]} for entry_id, packed in envelopes.items()}

    arguments.output.mkdir(parents=True, exist_ok=True)
    for stale in arguments.output.glob("*.json"):
        stale.unlink()
    for name, content in files.items():
        (arguments.output / f"{name}.json").write_text(json.dumps(content))


if __name__ == "__main__":
    main()
