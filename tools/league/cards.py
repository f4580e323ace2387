"""The "playerdb_" entry: every card definition, drawn from a seed.

    CLUB_SLOT              a club's base cards, all common: anvils_qb_0
    CLUB_star_RARITY       All-Stars, from rare up; with _nat its untradable copy, with _bp its blueprint
    CLUB_prime_RARITY      Prime Time, rare to legendary; with _nat the copy that can be minted into it
    shadow_ROLE            stands in an empty position
    draft_pick_RARITY      a pick, to be exchanged for a player
"""

import ctypes
import math
import random
from pathlib import Path

from clubs import CLUBS, NO_CLUB
from roles import ATHLETIC_RATINGS, RATINGS, REGULAR, ROLES
from upgrades import RARITIES, SHADOW_POWER, THIRD_SEASON_RARITIES, gain

SEED = 32
SKIN_TONES = 6
SQUAD = {"qb": 2, "rb": 2, "te": 2, "wr": 5, "ol": 4, "k": 1, "de": 3, "dt": 2, "lb": 3, "cb": 3, "fs": 1, "ss": 1}

# The special cards go round the starters, so that every rarity can fill a whole lineup.
STARTERS = "qb_0 de_0 wr_0 ol_0 cb_0 rb_0 lb_0 wr_1 fs_0 ol_1 te_0 dt_0 wr_2 cb_1 k_0 de_1 wr_3 ss_0 ol_2 lb_1 wr_4".split()

# Surnames are put together from two halves, so that they belong to nobody.
FIRST_NAMES = Path(__file__).with_name("first_names.txt").read_text().split()
SURNAME_STARTS = """Ald Ash Bel Brack Bran Cald Carr Cor Dal Dray Dun Elk Fal Fenn Gar Glen Hal Hark Ives Jor Kel Kest
    Lark Lom Mar Mord Nev Oak Okon Orl Pell Quen Rav Rook Sal Stan Tam Thorn Ul Val Vex Wick Yar Zel""".split()
SURNAME_ENDS = """abi acre aro avek bourne brook combe dane enko eska etti garth holt iston ivar lund mere mont oway
    quist ridge stead uro vane wold""".split()

# A row's first value is its key.
COLUMNS = {
    "def_id": "", "player_id": "", "person_id": "", "headshot_id": "", "first_name": "", "last_name": "",
    "team": NO_CLUB.id, "position": "", "number": 0, "body_type": REGULAR, "skin_tone": 2, "card": "rarity",
    "card_variant": "", "time_filter": "", "card_description": "", "rarity": "common", "player_edition": 1, "season": 1,
    "min_power": 0, "max_power": 0, "is_nat": False, "le_def_id": "", "is_blueprint": False, "blueprint_target": "",
    "blueprint_base_ids": [], "synergy_id": "",
} | {f"{rating}_rating": 0 for rating in RATINGS}

BASE = {"card_variant": "Base", "time_filter": "Preseason"}
ALL_STARS = {"card": "allstar", "synergy_id": "star", "player_edition": 2, "season": 2, "card_variant": "All-Star",
             "time_filter": "Midseason", "card_description": "TEXT_Lore_AllStars"}
PRIME_TIME = {"card": "prime", "synergy_id": "prime", "player_edition": 3, "season": 3, "card_variant": "Prime Time",
              "time_filter": "Playoffs", "card_description": "TEXT_Lore_PrimeTime"}


def single(value):
    return ctypes.c_float(value).value


def max_power(power, rarity, minted=False):
    """In single precision and cut to three decimals, or a half would round otherwise than in the game."""
    upgraded = single(power * single(1 + single(gain(rarity, minted))))
    return math.floor(math.floor(single(upgraded * 1000)) / 1000 + 0.5)


def draw_ratings(rng, role, power):
    """Ratings that the role's weights turn into that power, give or take one."""
    key_ratings = {rating: power + rng.randint(-3, 6) for rating in role.primary}
    key_ratings |= {rating: power + rng.randint(-9, 3) for rating in role.secondary}
    excess = round(sum(role.power_weight(rating) * value for rating, value in key_ratings.items()) - power)

    def draw(rating):
        if rating in key_ratings:
            return key_ratings[rating] - excess
        return round(power * (rng.uniform(0.7, 0.9) if rating in ATHLETIC_RATINGS else rng.uniform(0.3, 0.5)))

    return {f"{rating}_rating": draw(rating) for rating in RATINGS}


def draw_card(rng, athlete, def_id, rarity, edition):
    power = rng.choice(rarity.powers)
    card = {"def_id": def_id, "rarity": rarity.name, "min_power": power, "max_power": max_power(power, rarity)}
    return athlete | edition | card | draw_ratings(rng, ROLES[athlete["position"].lower()], power)


def draw_squad(rng, club, surnames):
    """The club's athletes by slot."""
    squad = {}
    for name, count in SQUAD.items():
        role = ROLES[name]
        for index in range(count):
            worn = {athlete["number"] for athlete in squad.values()}
            athlete_id = f"{club.id}_{name}_{index}"
            squad[f"{name}_{index}"] = {
                "player_id": athlete_id,
                "person_id": athlete_id,
                "headshot_id": athlete_id,
                "first_name": rng.choice(FIRST_NAMES),
                "last_name": surnames.pop(),
                "team": club.id,
                "position": name.upper(),
                "number": rng.choice([number for number in role.numbers if number not in worn]),
                "body_type": rng.choice(role.builds),
                "skin_tone": rng.randrange(SKIN_TONES),
            }
    return squad


def variant(card, suffix, **changes):
    return card | {"def_id": card["def_id"] + suffix} | changes


def club_cards(rng, club, surnames):
    squad = draw_squad(rng, club, surnames)
    for athlete in squad.values():
        yield draw_card(rng, athlete, athlete["player_id"], RARITIES[0], BASE)

    stars = (squad[STARTERS[(CLUBS.index(club) + 5 * turn) % len(STARTERS)]] for turn in range(len(STARTERS)))
    for rarity in RARITIES[1:]:
        card = draw_card(rng, next(stars), f"{club.id}_star_{rarity.name}", rarity, ALL_STARS)
        yield card
        yield variant(card, "_nat", is_nat=True)
        yield variant(card, "_bp", is_blueprint=True, blueprint_target=card["def_id"],
                      blueprint_base_ids=[card["player_id"]])
    for rarity in THIRD_SEASON_RARITIES:
        card = draw_card(rng, next(stars), f"{club.id}_prime_{rarity.name}", rarity, PRIME_TIME)
        yield card | {"max_power": max_power(card["min_power"], rarity, minted=True)}
        yield variant(card, "_nat", is_nat=True, le_def_id=card["def_id"])


def faceless_card(def_id, role, **keys):
    card = {"def_id": def_id, "headshot_id": "shadow", "position": role.upper(), "min_power": SHADOW_POWER,
            "max_power": SHADOW_POWER}
    return card | {f"{rating}_rating": SHADOW_POWER for rating in RATINGS} | keys


def all_cards():
    rng = random.Random(SEED)
    surnames = [start + end for start in SURNAME_STARTS for end in SURNAME_ENDS]
    rng.shuffle(surnames)
    for club in CLUBS:
        yield from club_cards(rng, club, surnames)
    for role in ROLES:
        yield faceless_card(f"shadow_{role}", role, last_name="Walk-On")
    for rarity in RARITIES:
        yield faceless_card(f"draft_pick_{rarity.name}", "qb", first_name="Draft", last_name="Pick", card="draft_pick",
                            rarity=rarity.name, player_edition=2, season=2, card_description="TEXT_Lore_DraftPick")


def database():
    return {"variables": list(COLUMNS), "definitions": [list((COLUMNS | card).values()) for card in all_cards()]}
