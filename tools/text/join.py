#!/usr/bin/env python3
"""Joins each language's files, LANGUAGE/FEATURE.txt, into its string table, LANGUAGE.txt.

A line is blank, a comment that begins with "#", or "KEY = value". Anything else, or a key given twice, is an error.
"""

import argparse
import sys
from pathlib import Path

SEPARATOR = " = "


def read_table(folders, errors):
    texts, places = {}, {}
    for file in sorted(file for folder in folders for file in folder.rglob("*.txt")):
        for number, line in enumerate(file.read_text(encoding="utf-8-sig").split("\n"), start=1):
            line, place = line.strip(), f"{file}:{number}"
            if not line or line.startswith("#"):
                continue
            key, separator, text = (line + " ").partition(SEPARATOR)
            key = key.strip()
            if not separator:
                errors.append(f'{place}: error: expected "KEY = value"')
            elif key in texts:
                errors.append(f'{place}: error: "{key}" is already given at {places[key]}')
            else:
                texts[key], places[key] = text.strip(), place
    return texts


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=Path)
    parser.add_argument("sources", type=Path, nargs="+")
    arguments = parser.parse_args()

    errors = []
    languages = {folder.name for source in arguments.sources for folder in source.iterdir() if folder.is_dir()}
    tables = {name: read_table([source / name for source in arguments.sources], errors) for name in sorted(languages)}
    if errors:
        sys.exit("\n".join(errors))

    arguments.output.mkdir(parents=True, exist_ok=True)
    for stale in arguments.output.glob("*.txt"):
        stale.unlink()
    for language, texts in tables.items():
        lines = (f"{key}{SEPARATOR}{text}\n" for key, text in texts.items())
        (arguments.output / f"{language}.txt").write_text("".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
