#pragma once

#include "localserver/Request.h"

namespace Brim::LocalServer {

/// The document with a player's "season", "tier", "score", "fuel" timer and rivals in the tiered league.
inline constexpr const char* kTieredLeague = "tiered_league";

/// Closes a season that has ended and enters the player in the running one if need be, then adds "setTieredLeague" to
/// the reply. The rest of the table is the tier's rivals, whose scores grow through the season.
void SendTieredLeague(Request& request);
/// Mails the end of the running season as if it had ended now with this outcome ("promoted", "stayed", "demoted"),
/// with the rewards of the player's place; nothing else changes.
void MailTieredLeagueOutcome(Request& request, const std::string& outcome);

}  // namespace Brim::LocalServer
