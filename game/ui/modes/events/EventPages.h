#pragma once

#include "engine/core/Value.h"
#include "game/config/events/EventDefinition.h"

namespace Brim {

class EventData;

/// The rows of an event's reward tiers, best first; `playerTier` marks the player's (-1 for none).
Engine::List RewardTierRows(const EventParams::EventDefinition& definition, int playerTier);
/// What an event asks of the player's cards and profile, as its rows and previews show it.
Engine::Dictionary RequirementVariables(const EventData& event);

}  // namespace Brim
