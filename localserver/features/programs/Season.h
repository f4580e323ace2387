#pragma once

#include "game/config/programs/RewardRoad.h"
#include "localserver/Request.h"

namespace Brim::LocalServer {

inline constexpr double kSecondsPerDay = 24 * 3600;

/// The player's part in the seasonal program, as "setSeasonalProgram" has it. One is always running: when a season has
/// ended, what its roads and bonus still owed the player is mailed to him, and the next program of the game data starts
/// on that day, with no points.
Dictionary CurrentSeason(Request& request);
void SendSeason(Request& request);

/// The rewards of the tiers of `road` that `points` reach, that hold something and that `collected` (a bit field as the
/// client reads it) lacks. With `take`, they are marked collected.
RewardsDefinition ReachedRewards(const RewardRoad& road, const Dictionary& pass, const char* collectedKey, bool take);

}  // namespace Brim::LocalServer
