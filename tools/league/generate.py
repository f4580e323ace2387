#!/usr/bin/env python3
"""Writes everything that follows from the clubs' table: their crests, kits, names and cards, and the upgrade tables."""

import argparse
import json
from pathlib import Path

import cards
import crests
import kits
import portraits
import training
import upgrades
from clubs import CLAN_CRESTS, CLUBS, NO_CLUB


def club_texts():
    for club in [*CLUBS, NO_CLUB]:
        yield f"TEXT_{club.id} = {club.city} {club.name}\n"
        yield f"TEXT_Short_{club.id} = {club.name}\n"
        yield f"TEXT_Abbreviation_{club.id} = {club.abbreviation}\n"


def files():
    yield "GameData/playerdb_.json", json.dumps(cards.database())
    yield "GameData/upgradeplayer.json", json.dumps(upgrades.game_data())
    yield "GameData/training.json", json.dumps(training.economy())
    yield "GameData/teams.json", json.dumps(kits.game_data())
    yield "Text/en/clubs.txt", "".join(club_texts())
    for headshot, svg in portraits.by_headshot(cards.all_cards()).items():
        yield f"Textures/PlayerCards/Headshots/{headshot}.svg", svg
    for club in [*CLUBS, NO_CLUB]:
        yield f"Textures/TeamLogos/{club.id}.svg", crests.crest(club, 512)
        yield f"Textures/TeamLogos_Sm/{club.id}.svg", crests.crest(club, 128)
        for kit_type, kit in kits.kits_of(club).items():
            yield f"Materials/Kits/{club.id}_{kit_type}.xml", kit.material()
    for clan in CLAN_CRESTS:
        yield f"Textures/ClanCrests/{clan.symbol}.svg", crests.crest(clan, 256)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output", type=Path)
    output = parser.parse_args().output
    for name, text in files():
        (output / name).parent.mkdir(parents=True, exist_ok=True)
        (output / name).write_text(text)


if __name__ == "__main__":
    main()
