#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "game/playerdata/clans/ClanMembershipRequests.h"

// The questions and answers of joining a clan, the same on every screen that joins one.
namespace Brim::ClanJoining {

/// The sentence for a join that the server refused; empty for none. INVALID_JOIN says something only where asked.
std::string RefusalOf(KW::Server::eJoinClanResult result, bool explainInvalidJoin);
/// Shows that sentence, if there is one.
void ShowRefusal(KW::Server::eJoinClanResult result, bool explainInvalidJoin);
/// Asks before joining: whether to leave the player's clan for this one, or that points count from now on. The
/// countdown runs to the end of the clan's league season, which should be at hand.
void AskToJoin(const std::string& clanId, const std::string& clanName, Engine::Callback<bool> answered);
/// Whether a player who joins now still scores for the clan this season, by its league data.
bool CanStillScore(const std::string& clanId);
/// The end of the clan's league season, or 0 when its table has not come.
double SeasonEnd(const std::string& clanId);

}  // namespace Brim::ClanJoining
