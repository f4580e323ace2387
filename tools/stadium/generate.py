"""Writes the stadium's model and pictures, and an end zone for each club."""

import sys
from pathlib import Path

sys.path += [str(Path(__file__).parents[1] / folder) for folder in ("league", "models")]

import ground
import paintwork
from clubs import CLUBS


def files():
    yield "Textures/Stadium/Numbers.svg", paintwork.yard_numbers()
    yield "Textures/Stadium/Board.svg", paintwork.board()
    for club in CLUBS:
        texture = f"Textures/Endzones/{club.id}"
        yield f"{texture}.svg", paintwork.end_zone(club)
        yield f"Materials/Endzones/M_Endzone_{club.id}.xml", f'<Material shader="Turf" _MainTexture="{texture}"/>\n'


def main():
    output = Path(sys.argv[1])
    ground.model().write(output / "Models/Stadium.glb")
    for name, text in files():
        (output / name).parent.mkdir(parents=True, exist_ok=True)
        (output / name).write_text(text)


if __name__ == "__main__":
    main()
