/*
 * Lays out the slots of a win bonus from the cards that count and those that could, and reads a
 * card's power back from a slot record. With 5 places, 2 counting cards and 1 usable candidate,
 * the result is 2 Occupied, 1 Available and 2 Unavailable slots.
 */
#include "game/ui/modes/events/EventBonusSlots.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/league/BrimTeamDefinition.h"

namespace Brim {
namespace {

using Cards = TeamLineup::Cards;

bool Contains(const Cards& cards, const std::string& id) {
    return std::ranges::any_of(cards, [&](const auto& card) { return card->ID() == id; });
}

/// Whether every position of the card's role already holds a card that counts.
bool IsRoleFilled(const TeamLineup& lineup, const BrimPlayerItem& card, const Cards& active) {
    for (const std::string& id : BrimTeamDefinition::ALL_POSITIONS) {
        // The role is matched as a prefix, ignoring case: a role "AB" would take in positions
        // "AB1" and "ab2".
        if (!Engine::StartsWithIgnoreCase(id, card.m_position)) continue;
        const TeamLineup::Position* position = lineup.FindPositionByID(id);
        const TeamLineup::Card held = position ? lineup.GetPlayerInPosition(position) : nullptr;
        if (!held || !Contains(active, held->ID())) return false;
    }
    // Also reached when no position matches the role, so such a card opens no slot.
    return true;
}

}  // namespace

std::vector<BonusSlot> BuildBonusSlots(int maxPlayers, const TeamLineup& lineup, const Cards& active, Cards potential) {
    std::vector<BonusSlot> slots;
    std::vector<std::string> players;
    for (const auto& card : active) {
        slots.push_back({eBonusSlotState::Occupied, card});
        players.push_back(card->m_defId);
        // Compares card ids; another copy with the same definition stays here and is skipped by
        // the players check below.
        std::erase_if(potential, [&](const auto& other) { return other->ID() == card->ID(); });
    }
    for (const auto& card : potential) {
        if (std::ssize(slots) >= maxPlayers) break;
        if (std::ranges::count(players, card->m_defId) > 0 || IsRoleFilled(lineup, *card, active)) continue;
        slots.push_back({eBonusSlotState::Available, nullptr});
        // Remembered so that two cards of one definition open a single slot.
        players.push_back(card->m_defId);
    }
    while (std::ssize(slots) < maxPlayers) slots.push_back({});
    return slots;
}

int GetPlayerPower(const Engine::Value& slotRecord) {
    if (slotRecord.Kind() != Engine::Value::eKind::Dictionary) return 0;
    const Cards::value_type card =
        slotRecord.AsDictionary().Get(EventBonusSlotKeys::PlayerItemKey).AsRef<BrimPlayerItem>();
    return card ? card->TotalPower : 0;
}

}  // namespace Brim
