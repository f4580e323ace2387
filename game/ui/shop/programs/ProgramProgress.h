#pragma once

#include <string>

#include "game/playerdata/programs/PlayerSeasonalProgramData.h"

/// What the program screens show of how far the player has come on a pass, and how the program stands in time.
namespace Brim::ProgramProgress {

/// The points on the road, clamped to 0..max: the road of a pass ends, the bonus counts the rest.
int ClampedPoints(int points, int max);
/// The points as a share of the road; a road of no points counts as done.
float Share(int points, int max);
/// "points/max", each number written short.
std::string Text(int points, int max);
/// "Active", "Finished", or "Disabled" for a program that has not begun or is not known.
const char* TimeState(PlayerSeasonalProgramData::eState state);

}  // namespace Brim::ProgramProgress
