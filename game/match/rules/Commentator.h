#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "game/cards/league/Role.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class PlayerStats;

/// Words the commentary of simulated play, and picks the players that it names. Its texts take {0} the player's club,
/// {1} the opponent's, {2} a player and {3} yards.
namespace Commentator {

/// One of that side's players in these roles, with the rarer cards more likely; nobody when the choice falls on a
/// common card or a stand-in.
Engine::Ref<PlayerStats> GetPlayer(bool isPlayerTeam, eRole roles);

std::string GenerateCommentary(const std::string& id, const Engine::Ref<PlayerStats>& player = {}, int yards = 0);
std::string GenerateCommentary(ePlayState state);
/// The key of a state's own line. The end of the second quarter is half-time, and that of the last is full time.
std::string StateCommentaryId(ePlayState state, int quarter);
/// Highlights the player, and calls a stand-in by his club and role.
std::string GenerateDefenceCommentary(const std::string& id, const Engine::Ref<PlayerStats>& player, int yards);

}  // namespace Commentator

}  // namespace Brim
