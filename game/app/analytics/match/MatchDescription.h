#pragma once

#include <string>

#include "engine/core/Value.h"

namespace Brim {

class InGameModeSetup;

/// How the analytics events describe a match, which depends on its mode.
namespace MatchDescription {

struct Opponent {
    std::string id;
    int difficulty = 0;
    std::string matchName;
    std::string matchDefId;
    std::string arenaId;
};

std::string GetMatchId(const InGameModeSetup& setup);
Engine::Dictionary GetMatchInfo(const InGameModeSetup& setup);
/// What the events of joining, starting and ending have in common.
Engine::Dictionary GetMatchParams(const InGameModeSetup& setup, const Engine::Dictionary& matchInfo);
Engine::List GetLineup(const InGameModeSetup& setup);
Opponent GetOpponent(const InGameModeSetup& setup);
/// The player's score in the league that the match counts for; 0 when there is none.
int GetEventScore(const InGameModeSetup& setup);
bool IsPvpEvent(const InGameModeSetup& setup);

}  // namespace MatchDescription
}  // namespace Brim
