"""The clubs, in the order of BrimStructure::eTeam, the clans' crests, and arithmetic on "#RRGGBB" colours."""

import csv
from collections import namedtuple
from pathlib import Path

Club = namedtuple("Club", "id city name abbreviation primary secondary trim shape motif")

with open(Path(__file__).with_name("clubs.csv"), newline="") as table:
    CLUBS = [Club(**row) for row in csv.DictReader(table)]

# A clan's crest is its symbol, drawn as a club's crest is; a clan's symbol is its row here.
ClanCrest = namedtuple("ClanCrest", "symbol primary secondary trim shape motif")

with open(Path(__file__).with_name("clan_crests.csv"), newline="") as table:
    CLAN_CRESTS = [ClanCrest(**row) for row in csv.DictReader(table)]

NO_CLUB = Club("free_agent", "Free", "Agents", "FA", "#34457F", "#F4F7FF", "#9AA8D1", "shield", "football")

WHITE = "#F4F7FF"
INK = "#0A1024"


def channels(color):
    return [value / 255 for value in bytes.fromhex(color[1:])]


def mix(color, other, share):
    return "#" + bytes(round(255 * (a + (b - a) * share)) for a, b in zip(channels(color), channels(other))).hex()
