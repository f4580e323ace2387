#pragma once

#include "game/cards/league/BrimStructure.h"
#include "localserver/Request.h"

// One side of "setInGameTeams": its powers, and its players with the stats that their cards' ratings come to.
namespace Brim::LocalServer {

// Each side is kept for the requests that follow, for as long as what it is made of stays the same: copy it before
// changing it.

/// The lineup of the player who asks, with a shadow player in each empty position.
Dictionary LineupSide(Request& request, const std::string& teamId = "default");
/// A club's starters, made stronger or weaker alike so that their powers add up to `power`.
Dictionary ClubSide(Request& request, BrimStructure::eTeam club, int power);

}  // namespace Brim::LocalServer
