#pragma once

#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Value.h"
#include "game/cards/lineups/TeamLineup.h"

namespace Brim {

ENGINE_ENUM(eBonusSlotState, Unavailable, Available, Occupied);

/// The keys of a slot's record, as the rewards widget lists them: its state, its card (only in an Occupied slot) and
/// the id of the roster bonus it belongs to.
struct EventBonusSlotKeys {
    static constexpr const char* StateKey = "state";
    static constexpr const char* PlayerItemKey = "player_item";
    static constexpr const char* RosterWinBonusKey = "event_bonus";
};

struct BonusSlot {
    eBonusSlotState State = eBonusSlotState::Unavailable;
    TeamLineup::Card Card;  ///< Only in an Occupied slot.
};

/// The `maxPlayers` slots of a win bonus: one Occupied slot for each card of the lineup that counts (`active`), then
/// one Available slot for each other player (card definition) among `potential` who could count and whose role still
/// has a position without a counting card, then Unavailable slots.
std::vector<BonusSlot> BuildBonusSlots(int maxPlayers, const TeamLineup& lineup, const TeamLineup::Cards& active,
                                       TeamLineup::Cards potential);

/// The total power of the card of a slot's record, as the rewards widget lists them ("player_item"), or 0 without one.
int GetPlayerPower(const Engine::Value& slotRecord);

}  // namespace Brim
