#pragma once

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// The document with a player's "season", "tier", "score" and "fuel" timer in the tiered league.
inline constexpr const char* kTieredLeague = "tiered_league";

/// Enters the player in the running season if need be, and adds "setTieredLeague" to the reply. The rest of the table
/// is made-up rivals, whose scores grow through the season.
void SendTieredLeague(Request& request);

}  // namespace Brim::LocalServer
