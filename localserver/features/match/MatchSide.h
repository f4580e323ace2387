#pragma once

#include "game/cards/league/BrimStructure.h"
#include "localserver/Request.h"

// One side of "setInGameTeams": its powers, and its players with the stats that their cards' ratings come to.
namespace Brim::LocalServer {

/// A player's lineup, with a shadow player in each empty position.
Dictionary LineupSide(Documents& player, const std::string& teamId = "default");
/// A club's starters, made stronger or weaker alike so that their powers add up to `power`.
Dictionary ClubSide(BrimStructure::eTeam club, int power);

}  // namespace Brim::LocalServer
