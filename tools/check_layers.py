#!/usr/bin/env python3
"""Fails if an include points to a higher layer, or if a header shows others a heavy library."""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
MODEL_FOLDERS = {"config", "cards", "playerdata", "matchsetup"}
MAY_INCLUDE = {
    "engine": {"engine"},
    "framework": {"engine", "framework"},
    "model": {"engine", "framework", "model"},
    "client": {"engine", "framework", "model", "client"},
    "localserver": {"engine", "framework", "model", "localserver"},
}
MAY_USE_HARNESS = ("game/harness/", "apps/brim-bench/", "apps/brim-drive/", "apps/brim-sim/", "tests/")
INCLUDE = re.compile(r'^#\s*include\s*([<"])([^>"]+)', re.MULTILINE)
HEAVY_LIBRARY = re.compile(r"boost/|SDL|GLES|EGL/|AL/|curl/|openssl/|unicode/|CLI/|pugixml|tiny_gltf|ft2build|hb[.-]")


def layer_of(path):
    """The layer of a path from the root, or None for one outside the layers. A test is in the layer it mirrors."""
    top, *rest = path.removeprefix("tests/").removeprefix("support/").split("/")
    if top == "game":
        return "model" if rest[0] in MODEL_FOLDERS else "client"
    if top == "apps":
        return "localserver" if rest[0] == "brim-server" else "client"
    return top if top in MAY_INCLUDE else None


def folder_of(path):
    return path.split("/")[: 1 if path.startswith("localserver/") else 2]


def problems(includes):
    heavy_headers = {
        path for path, found in includes.items()
        if path.endswith(".h") and any(HEAVY_LIBRARY.match(name) for quote, name in found if quote == "<")
    }
    for path, found in includes.items():
        layer = layer_of(path)
        for name in (name for quote, name in found if quote == '"'):
            included = layer_of(name)
            if "/" not in name or name.startswith("."):
                yield f'{path}: include "{name}" by its path from the root'
            elif name.startswith("tests/") and not path.startswith("tests/"):
                yield f'{path}: only tests may include "{name}"'
            elif name.startswith("game/harness/") and not path.startswith(MAY_USE_HARNESS):
                yield f'{path}: the game itself may not include "{name}"'
            elif layer and included and included not in MAY_INCLUDE[layer]:
                yield f'{path}: the {layer} layer may not include "{name}" of the {included} layer'
            elif name in heavy_headers and folder_of(name) != folder_of(path.removeprefix("tests/")):
                yield f'{path}: "{name}" includes a heavy library, so only its own folder may include it'


def main():
    includes = {
        str(file.relative_to(ROOT)): INCLUDE.findall(file.read_text(encoding="utf-8"))
        for top in ("engine", "framework", "game", "localserver", "apps", "tests")
        for file in sorted((ROOT / top).rglob("*"))
        if file.suffix in (".h", ".cpp")
    }
    return "\n".join(problems(includes)) or 0


if __name__ == "__main__":
    sys.exit(main())
