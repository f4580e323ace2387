"""Writes the stadium's model and pictures, an end zone for each club, and one for each ground that has its own."""

import csv
import sys
from collections import namedtuple
from pathlib import Path

sys.path += [str(Path(__file__).parents[1] / folder) for folder in ("league", "models")]

import ground
import paintwork
from clubs import CLUBS

# The grounds of the stadiums mode, each of which paints its end zones with its own name.
Ground = namedtuple("Ground", "id name turf paint")

with open(Path(__file__).with_name("grounds.csv"), newline="") as table:
    GROUNDS = [Ground(**row) for row in csv.DictReader(table)]


def files():
    yield "Textures/Stadium/Numbers.svg", paintwork.yard_numbers()
    yield "Textures/Stadium/Board.svg", paintwork.board()
    for club in CLUBS:
        texture = f"Textures/Endzones/{club.id}"
        yield f"{texture}.svg", paintwork.end_zone(club)
        yield f"Materials/Endzones/M_Endzone_{club.id}.xml", f'<Material shader="Turf" _MainTexture="{texture}"/>\n'
    for ground in GROUNDS:
        texture = f"Textures/Endzones/Grounds/{ground.id}"
        yield f"{texture}.svg", paintwork.ground_end_zone(ground)
        yield f"StadiumCustomisation/M_Endzone_{ground.id}.xml", f'<Material shader="Turf" _MainTexture="{texture}"/>\n'


def main():
    output = Path(sys.argv[1])
    ground.model().write(output / "Models/Stadium.glb")
    for name, text in files():
        (output / name).parent.mkdir(parents=True, exist_ok=True)
        (output / name).write_text(text)


if __name__ == "__main__":
    main()
