#pragma once

#include "game/cards/league/BrimStructure.h"
#include "localserver/Request.h"

// What the matches of all modes share. `id` tells one of a mode's matches from the others.
namespace Brim::LocalServer {

/// Sets up a match of the player's lineup (`teamId`), away to a club of that power. `mode` is the mode's share of
/// "setInGameMode". The opponent goes by the club's short name unless given one. Tests can replace parts of it through
/// the shared document "match_overrides": see docs/local-server.md.
void SendMatchAgainstClub(Request& request, const Dictionary& mode, BrimStructure::eTeam club, int power,
                          const std::string& opponentName = {}, const std::string& teamId = "default");

/// Puts the player met live in the place of the club that the match was set up against: his name and club, and a side
/// of his club at the power of his lineup `teamId`. The rest of the set-up stands.
void SendLiveOpponent(Request& request, Documents& opponent, const std::string& teamId);

/// The power that SendMatchAgainstClub gives a club of this power, once tests have had their say.
int OpponentPower(Request& request, int power);

/// A player is in one match at a time: this abandons any other.
void BeginMatch(Request& request, const std::string& id);
/// Forgets the match under way, which was never played. False when it is not the one under way.
bool CallOffMatch(Request& request, const std::string& id);

enum class eMatchResult { Won, Lost, Forfeited };

/// Reads the result from the request. Rejects it unless this match is under way, so that each counts once. A win
/// adds one to the mode's statistic, when it has one, and scores for the player's clan unless the mode says not.
eMatchResult EndMatch(Request& request, const std::string& id, const char* winStatistic = nullptr,
                      bool scoresForClan = true);

}  // namespace Brim::LocalServer
