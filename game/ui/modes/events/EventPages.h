#pragma once

#include "engine/core/Value.h"
#include "game/config/events/EventDefinition.h"
#include "game/config/rewards/RankedRewardsDefinition.h"

namespace Brim {

class EventData;

/// The rows of an event's reward tiers, best first; `playerTier` marks the player's (-1 for none).
Engine::List RewardTierRows(const EventParams::EventDefinition& definition, int playerTier);
/// What an event asks of the player's cards and profile, as its rows and previews show it.
Engine::Dictionary RequirementVariables(const EventData& event);
/// "has_gameplay_mods", and "gameplay_mods_text" when the event's rules for the next match have words of their own.
Engine::Dictionary GameplayModVariables(const EventParams::EventDefinition& definition, int matchesPlayed);
/// Each win bonus: what it counts, up to how many cards, and what each card adds.
Engine::List BonusRows(const EventParams::EventDefinition& definition);
/// The layout of a reward tier's row: "large" for a tier that holds a player card, "small" otherwise.
std::string GetRewardTierPrefabId(const RankedRewardsDefinition::RewardTier& tier);
/// The best tier's prize: "top_reward_state" (Player or PlayerPlus for a card alone or with more, else how many items,
/// at most 4) and "top_rewards".
Engine::Dictionary TopRewardVariables(const EventParams::EventDefinition& definition);
/// "New" the first time that the player sees the event open (which marks it seen) and until its screen opens again,
/// "Rewards" while its prize waits, else "None"; "None" too during a lesson.
std::string CtaState(EventData& event);
/// A screen that opens anew shows as new only the events that have not been seen yet.
void ForgetNewBadges();

}  // namespace Brim
