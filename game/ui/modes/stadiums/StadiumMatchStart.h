#pragma once

#include <string>

#include "engine/core/Value.h"

// The two ways from a stadium's card into its match.
namespace Brim {

/// Through the pre-match screen, which finds a live opponent or the bot.
void OpenStadiumPreMatch(const std::string& stadiumId);
/// Straight against the bot, behind the loading screen. Runs on the game manager, so it outlives the front end.
void StartBotStadiumMatch(const std::string& stadiumId);

/// The refusal that a stadium request's reply holds, as a key or a sentence; empty when the request succeeded.
std::string StadiumRequestFailure(bool succeeded, const std::optional<Engine::Dictionary>& result,
                                  const std::string& fallback);

/// Lets the match, waiting at the front of its pre-match events, begin: takes only the waits off.
void ReleaseWaitingMatch();

}  // namespace Brim
