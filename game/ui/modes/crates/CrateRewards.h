#pragma once

#include "engine/core/Value.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// Reads the reward lists that the crate requests answer with: {"items": [{"type": "resource", "resource_type":
/// "gems", "num": 20}, ...]}. Types and resource types must be spelt as the game spells them, or be their numbers;
/// anything else is skipped, and a fault part way keeps what was read before it.
struct CrateRewards {
    static RewardsDefinition Parse(const Engine::Value& rewards);
    /// Also reads the forms that a free crate may use besides "items": "resources", a dictionary of amounts by
    /// resource type, and "cards", a list of {"id"}. Items come first, then resources, then cards.
    static RewardsDefinition ParseWithDirectRewards(const Engine::Value& rewards);
    /// Empty without a type that the game knows.
    static std::optional<RewardsDefinition::Item> ParseItem(const Engine::Dictionary& item);
};

}  // namespace Brim
