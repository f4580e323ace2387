#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

class PackData;

/// Turns the one content line "power_pass" of a pack that sells the season's pass into what the pass grants: every
/// reward of the premium road, merged by kind, counted and ordered.
namespace PowerPassUtils {

/// Throws, leaving the pack as it was, when there is no season or a card of the road is unknown.
void ReplacePowerPassWithPremiumItems(PackData& pack);
/// The kind that a reward is counted under: "player_nft", "gems", "pack"...
std::string ParseID(const RewardsDefinition::Item& reward);
/// Appends {"id", "label": "x" and the count} for a merged entry.
void Add(std::vector<Engine::Dictionary>& itemInfo, const Engine::Dictionary& data);
/// The ranks of a merged entry by its type and, for players, by its kind; -1 for one that is not listed.
int OrderByType(const Engine::Dictionary& item);
int OrderByPlayerType(const Engine::Dictionary& item);

}  // namespace PowerPassUtils

}  // namespace Brim
