#!/usr/bin/env python3
"""Assembles the "gameplay" entry from the tuning folder.

The files of default/ make up the default configuration. Each ID.json beside it is another configuration, and holds
only what differs from the default.
"""

import argparse
import json
import sys
from pathlib import Path

sys.dont_write_bytecode = True
from pack import read_entries


def vary(base, changes):
    if not (isinstance(base, dict) and isinstance(changes, dict)):
        return changes
    return base | {key: vary(base.get(key), value) for key, value in changes.items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=Path)
    parser.add_argument("source", type=Path)
    arguments = parser.parse_args()

    variations = read_entries([arguments.source])
    default = {"id": "default"} | variations.pop("default")
    others = [vary(default, changes) | {"id": name} for name, changes in variations.items()]
    arguments.output.parent.mkdir(parents=True, exist_ok=True)
    arguments.output.write_text(json.dumps({"configurations": [default, *others]}, indent=1))


if __name__ == "__main__":
    main()
