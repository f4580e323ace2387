#pragma once

#include "engine/core/Enum.h"

namespace Brim {

/// The tabs of the season's program screen. The crafting tabs list the recipes of one kind each.
ENGINE_ENUM(eProgramScreenTab, ProgramDescription, SeasonRewards, Tasks, LeagueRewards, FeatureInfo, Shop, Crafting,
            CraftingTeamCaptain, CraftingAllTimeGreats, CraftingRisers, None, Crafting1, Crafting2, Crafting3);

}  // namespace Brim
