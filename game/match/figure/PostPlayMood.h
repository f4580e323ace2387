#pragma once

#include <optional>

#include "engine/core/Enum.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class Player;

/// How a player takes the end of a play. The animation controller holds these values.
ENGINE_ENUM(eIdleType, None = 0, Neutral = 1, Positive = 2, PositiveBig = 4, Negative = 8, All = -1);

/// Empty for a state that does not end a play.
std::optional<eIdleType> TryGetPostPlayIdleStateType(const Player& player, ePlayState playState);

}  // namespace Brim
