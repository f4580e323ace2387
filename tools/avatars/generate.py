"""Draws an SVG for every avatar that the "avatars" entry names. Usage: generate.py AVATARS_JSON OUTPUT_FOLDER"""

import json
import sys
from pathlib import Path

BACKDROPS = ["#1f6feb", "#c9372c", "#1a7f4b", "#7a3fd1", "#d9730d", "#0e8a9c", "#c2357f", "#46566e"]
WHITE, LEATHER, GOLD, NIGHT = "#f4f7fb", "#8a4a22", "#ffc93c", "#10182a"


def helmet(shell, stripe):
    return f"""
  <path d="M24 72C20 42 40 26 62 26c20 0 35 12 37 32H76l-4 14 6 18c-8 8-20 8-28 0H34c-6-4-9-10-10-18z" fill="{shell}"/>
  <path d="M31 58c5-17 19-24 32-24 11 0 20 4 25 13" fill="none" stroke="{stripe}" stroke-width="6"/>
  <circle cx="56" cy="74" r="6" fill="{stripe}"/>
  <path d="M73 72h33v14c0 6-4 9-10 9L76 86h30M92 72v21" fill="none" stroke="{shell}" stroke-width="4"
        stroke-linejoin="round"/>"""


def ball():
    return f"""
  <g transform="rotate(-35 64 64)">
    <path d="M16 64c18-38 78-38 96 0-18 38-78 38-96 0z" fill="{LEATHER}" stroke="{WHITE}" stroke-width="3"/>
    <path d="M36 43v42M92 43v42M48 64h32M54 58v12M64 58v12M74 58v12" fill="none" stroke="{WHITE}" stroke-width="4"/>
  </g>"""


def avatar(prefix, colour):
    backdrop, figure = {
        "helmet": (colour, helmet(WHITE, colour)),
        "ball": (colour, ball()),
        "gold": (NIGHT, helmet(GOLD, colour)),
        # The autumn series: a leather-striped gold helmet on the season's orange.
        "Autumn_Rush": ("#d9730d", helmet(GOLD, LEATHER)),
    }[prefix]
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 128 128">
  <rect width="128" height="128" fill="{backdrop}"/>
  <path d="M0 128L128 0v128z" fill="#000" fill-opacity="0.18"/>{figure}
</svg>
"""


def main(entry_file, folder):
    entry = json.loads(entry_file.read_text())
    folder.mkdir(parents=True, exist_ok=True)
    for pack in entry["packs"] + entry["unlockable_avatars"]:
        for index in range(pack["count"]):
            svg = avatar(pack["prefix"], BACKDROPS[index % len(BACKDROPS)])
            (folder / f"{pack['prefix']}_{index + 1}.svg").write_text(svg)


if __name__ == "__main__":
    main(Path(sys.argv[1]), Path(sys.argv[2]))
