"""What each role is good at, and what its players look like."""

from typing import NamedTuple

# In the order of BrimItem::eRating.
RATINGS = """speed strength quickness acceleration presence endurance jump carry bc_power_move bc_skill_move catch
    insane_catch throw_power short_pass_accuracy long_pass_accuracy kick_power kick_accuracy run_block pass_block
    power_block tackle power_pass_rush skill_pass_rush disengage man_coverage zone_coverage""".split()

# Every athlete has a fair share of these, whatever his role.
ATHLETIC_RATINGS = RATINGS[:7]

THIN, REGULAR, BROAD, BIG = range(4)
PRIMARY_SHARE_OF_POWER = 0.7


class Role(NamedTuple):
    primary: list
    secondary: list
    numbers: range
    builds: list

    def power_weight(self, rating):
        """The weights of a role add up to 1, so its power reads like a rating."""
        if rating in self.primary:
            return round(PRIMARY_SHARE_OF_POWER / len(self.primary), 4)
        return round((1 - PRIMARY_SHARE_OF_POWER) / len(self.secondary), 4) if rating in self.secondary else 0


def role(primary, secondary, numbers, builds):
    return Role(primary.split(), secondary.split(), numbers, builds)


ROLES = {
    "qb": role("throw_power short_pass_accuracy long_pass_accuracy", "presence speed quickness endurance",
               range(1, 20), [REGULAR, REGULAR, THIN]),
    "rb": role("speed bc_power_move bc_skill_move carry", "acceleration quickness strength catch endurance",
               range(20, 40), [REGULAR, BROAD]),
    "wr": role("speed catch insane_catch", "acceleration quickness jump bc_skill_move carry",
               range(80, 90), [THIN, THIN, REGULAR]),
    "te": role("catch strength run_block", "speed pass_block bc_power_move insane_catch carry",
               range(40, 50), [BROAD, REGULAR]),
    "ol": role("run_block pass_block power_block", "strength presence quickness endurance",
               range(60, 80), [BIG, BIG, BROAD]),
    "k": role("kick_power kick_accuracy", "presence strength endurance", range(1, 20), [THIN]),
    "de": role("skill_pass_rush power_pass_rush disengage", "tackle speed strength acceleration",
               range(90, 100), [BROAD, BIG]),
    "dt": role("power_pass_rush strength tackle", "disengage skill_pass_rush presence endurance", range(90, 100), [BIG]),
    "lb": role("tackle disengage zone_coverage", "speed strength man_coverage power_pass_rush presence",
               range(50, 60), [BROAD, REGULAR]),
    "cb": role("man_coverage speed quickness", "zone_coverage acceleration jump catch tackle",
               range(20, 40), [THIN, REGULAR]),
    "fs": role("zone_coverage speed presence", "man_coverage acceleration jump catch tackle",
               range(20, 50), [THIN, REGULAR]),
    "ss": role("tackle zone_coverage man_coverage", "speed strength presence acceleration", range(20, 50), [REGULAR]),
}
