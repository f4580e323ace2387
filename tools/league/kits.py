"""Each club's three kits: a material for the player model, and the style of the numbers printed on it."""

from typing import NamedTuple

from clubs import CLUBS, INK, WHITE, channels, mix

# Where the number is printed on the kit's texture: the chest, then the back.
NUMBER_DECALS = [
    {"pos": [0.25, 0.5], "rot": 0, "scale": [0.26, 0.26]},
    {"pos": [0.75, 0.5], "rot": 0, "scale": [0.34, 0.34]},
]


def rgba(color, alpha=1):
    return [round(value, 3) for value in channels(color)] + [alpha]


class Kit(NamedTuple):
    shirt: str
    trousers: str
    trim: str
    number: str

    def material(self):
        return (f'<Material shader="Kit" _Color="{self.shirt}" _SecondaryColor="{self.trousers}" '
                f'_TrimColor="{self.trim}" _Fill="0.35"/>\n')

    def number_style(self):
        return {
            "style": 0,
            "text_col": rgba(self.number),
            "text_col_2": rgba(self.number),
            "outline_1_width": 2,
            "outline_1_col": rgba(mix(self.shirt, INK, 0.6)),
            "outline_2_col": rgba(INK, 0),
            "shadow_col": rgba(INK, 0),
            "decals": NUMBER_DECALS,
        }


def kits_of(club):
    return {
        "home": Kit(shirt=club.primary, trousers=club.secondary, trim=club.trim, number=WHITE),
        "away": Kit(shirt=WHITE, trousers=club.primary, trim=club.primary, number=club.primary),
        "alt": Kit(shirt=mix(club.primary, INK, 0.7), trousers=club.primary, trim=club.secondary, number=club.secondary),
    }


def team(club):
    kits = kits_of(club)
    colors = {"team": club.id, "home_col": rgba(kits["home"].shirt), "away_col": rgba(kits["away"].shirt)}
    return colors | {f"{kit_type}_num": kit.number_style() for kit_type, kit in kits.items()}


def game_data():
    return {"teams": [team(club) for club in CLUBS]}
