#pragma once

#include "localserver/Request.h"

namespace Brim::LocalServer {

inline constexpr double kSecondsPerDay = 24 * 3600;

/// The player's part in the seasonal program, as "setSeasonalProgram" has it. One is always running: when a season has
/// ended, the next program of the game data starts on that day, with no points.
Dictionary CurrentSeason(Request& request);
void SendSeason(Request& request);

}  // namespace Brim::LocalServer
