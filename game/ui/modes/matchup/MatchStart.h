#pragma once

#include "framework/server/GenericServerTransactionLogic.h"
#include "game/matchsetup/MatchEnums.h"

namespace Brim {

/// Tells the server, the analytics and the Continue button that the match which has been set up begins.
/// Returns false when it cannot begin.
bool AnnounceMatchStart(eGameMode mode);

/// An order-dependent request about the saga-map node of the match that has been set up.
Engine::Ref<KW::Server::GenericServerTransactionLogic> CreateSagaMatchLogic(const std::string& handlerId);

/// The entrant whom the player is about to meet in the tiered league; empty when none has been chosen.
std::string TieredLeagueOpponentId();

}  // namespace Brim
