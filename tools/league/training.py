"""The "training" entry: what ingredients are worth, and what each step of training costs."""

from upgrades import LEVELS_PER_TIER, RARITIES

POSITIONS = "de dt lb cb fs ss qb rb te wr ol k".split()
RANKS = 6
LEVELS = range(RANKS * LEVELS_PER_TIER)


def by_rarity(row):
    """One row for each rarity. Each is worth, and costs, twice the one below."""
    return [{"rarity": rarity.name, **row(2 ** step)} for step, rarity in enumerate(RARITIES)]


def economy():
    return {
        "resource_to_cxp": [{"type": f"training_{kind}", "xp": 1} for kind in ["wild", *POSITIONS]],
        "levelup_cost_cxp": by_rarity(lambda worth: {"costs": [20 * worth * level for level in LEVELS]}),
        "base_cxp_values": by_rarity(lambda worth: {"nat_xp": 40 * worth, "le_xp": 120 * worth, "bp_xp": 60 * worth}),
        "bonus_cxp_per_rank": by_rarity(lambda worth: {"costs": [50 * worth] * RANKS}),
        "resource_to_rxp": [{"type": "rank_up_token", "xp": 1}],
        "rankup_cost_rxp": by_rarity(lambda worth: {"costs": [50 * worth * (rank + 1) for rank in range(RANKS)]}),
        "dupe_rxp_values": by_rarity(lambda worth: {
            "exact_dupe": 100 * worth, "lower_rarity": 25 * worth, "same_rarity": 50 * worth,
            "higher_rarity": 75 * worth, "blueprint": 40 * worth}),
        "training_slots": [{"cost": {}}, {"cost": {"cash": 5000}}, {"cost": {"gems": 200}}],
        "training_costs": by_rarity(lambda worth: {
            "level_costs": [{"level": level, "cost": {"cash": 25 * worth * level}} for level in LEVELS[1:]]}),
        "minting_cost": {"cash": 2000},
        "wait_times_nat": by_rarity(lambda worth: {"secs": 5 * worth}),
        "wait_times_le": by_rarity(lambda worth: {"secs": 30 * worth}),
        "resource_to_mxp": [{"type": f"mint_token_{rarity.name}", "xp": 2 ** step} for step, rarity in enumerate(RARITIES)],
        "minting_mxp_cost": by_rarity(lambda worth: {"xp_cost": 10 * worth}),
    }
