"""The "upgradeplayer" entry: how far cards of each rarity can be trained, and at what price."""

from typing import NamedTuple

from roles import RATINGS, ROLES

LEVELS_PER_TIER = 5
SHADOW_POWER = 50
SECONDARY_GROWTH = 0.75
MINTING_GAIN = 0.06  # What the extra tier of a minted card adds.


class Rarity(NamedTuple):
    name: str
    stars: int
    powers: range  # At the first level.
    gain: float  # By the last level, as a share of that.
    cash: int  # For the first upgrade.
    training: int
    quick_sell: int


RARITIES = [
    Rarity("common", 1, range(55, 65), 0.10, 50, 5, 10),
    Rarity("rare", 2, range(65, 75), 0.15, 100, 10, 30),
    Rarity("epic", 3, range(75, 85), 0.20, 200, 15, 80),
    Rarity("legendary", 4, range(85, 93), 0.25, 350, 25, 200),
    Rarity("orvane", 5, range(93, 100), 0.30, 500, 40, 500),
]
THIRD_SEASON_RARITIES = RARITIES[1:4]


def gain(rarity, minted=False):
    return round(rarity.gain + MINTING_GAIN * minted, 2)


def level_weights(role, progress):
    shares = dict.fromkeys(role.primary, 1) | dict.fromkeys(role.secondary, SECONDARY_GROWTH)
    return {"stats": [round(progress * shares[rating], 3) if rating in shares else 0 for rating in RATINGS],
            "power": round(progress, 4)}


def stat_params(name, levels):
    role = ROLES[name]
    return {
        "position": name,
        "primary_stats": [RATINGS.index(rating) for rating in role.primary],
        "secondary_stats": [RATINGS.index(rating) for rating in role.secondary],
        "weights": [level_weights(role, level / (levels - 1)) for level in range(levels)],
    }


def table(rarity, minted=False):
    tiers = rarity.stars + minted
    levels = tiers * LEVELS_PER_TIER
    return {
        "rarity": rarity.name,
        "le_cards_only": minted,
        "num_levels_per_tier": LEVELS_PER_TIER,
        "num_levels": levels,
        "num_tiers": tiers,
        "num_stars": rarity.stars,
        "upgrade_percent": gain(rarity, minted),
        "base_training_cost": rarity.training,
        "inc_training_cost": rarity.training * 2 // 5,
        "base_cost": {"cash": rarity.cash},
        "increment_cost": {"cash": rarity.cash // 2},
        "tier_costs": [{"cash": 5 * rarity.cash * tier, "rank_up_token": tier} for tier in range(1, tiers + 1)],
        "stats": {name: stat_params(name, levels) for name in ROLES},
    }


def game_data():
    return {
        "shadow_player_power": SHADOW_POWER,
        "quick_sell_rewards": {r.name: {"rarity": r.name, "training_points": r.quick_sell} for r in RARITIES},
        "upgrade_params": [table(rarity) for rarity in RARITIES],
        # A NAT card takes the first table of its rarity, so that one must not be the minted cards'.
        "upgrade_params_s3": [table(rarity, minted) for minted in (False, True) for rarity in THIRD_SEASON_RARITIES],
        "power_calculations": [{"position": name, "stat_weighting": [role.power_weight(rating) for rating in RATINGS]}
                               for name, role in ROLES.items()],
    }
