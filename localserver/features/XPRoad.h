#pragma once

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// Whether experience moves the player along the XP road, whose rewards raise the level one by one as they are
/// collected: the "xp_reward_road" entry's "enabled", which the shipped data keeps off and a developer may turn on for
/// everyone. Otherwise the level follows the thresholds of the "leveling" entry.
bool IsXPRoadEnabled(const Request& request);

/// Counts experience on the road, and tells the client what is now there to collect.
void AddRoadXP(Request& request, int amount);

}  // namespace Brim::LocalServer
