/*
 * Answers which cards a lineup may use, which of them count as required, and whether enough of
 * those are placed. One filter takes its rules from an event, the other from the active section of
 * the saga map. Both look their source up again on each question and keep no copy of the rules, so
 * an answer can change between two calls when the player data does.
 */
#include "game/cards/lineups/LineupFilters.h"

#include <algorithm>
#include <limits>

#include "game/cards/filters/RosterFilter.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineupRestrictions.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"

namespace Brim {
namespace {

/// Null when no section of the saga map sets a lineup.
const TeamLineupRestrictions* ActiveRestrictions() {
    const auto section = PlayerData::GetSeasonalProgramData()->SagaMap()->GetActiveTeamSectionNode();
    return section ? &section->m_lineupRestrictions : nullptr;
}

}  // namespace

Engine::Ref<EventData> EventTeamLineupFilter::Event() const {
    return PlayerData::GetEventsData()->GetEventData(m_eventId);
}

RequirementRange EventTeamLineupFilter::Range() const {
    RequirementRange range;
    // The maximum is the first argument and the minimum the second, the reverse of the order in
    // RequirementRange.
    Event()->DetermineRequirementRange(range.max, range.min);
    return range;
}

bool EventTeamLineupFilter::IsLineupValid(const std::vector<std::string>& playerIds) const {
    const Engine::Ref<EventData> event = Event();
    const EventParams::EntryRequirement& requirement = event->Definition().m_rosterRequirement;
    // A count of zero, or a requirement on the inventory, asks nothing of the lineup itself, so
    // any lineup passes.
    if (requirement.m_count == 0 || requirement.m_scope == EventParams::EntryRequirement::eScope::inventory)
        return true;

    // Walks the required ids and not the lineup, so an id that the lineup repeats still counts
    // once.
    const auto placed = std::ranges::count_if(
        event->RequiredPlayers(), [&](const std::string& id) { return std::ranges::count(playerIds, id) > 0; });
    return TestRosterRequirements(static_cast<int>(placed), requirement.m_count, requirement.m_test);
}

bool EventTeamLineupFilter::IsAvailable(const BrimItem& card) const {
    return Event()->AvailablePlayers().contains(card.ID());
}

bool EventTeamLineupFilter::IsRequired(const BrimItem& card) const {
    return Event()->RequiredPlayers().contains(card.ID());
}

std::vector<Engine::Ref<BrimPlayerItem>> EventTeamLineupFilter::GetRequiredPlayerItems() const {
    return Event()->GetRequiredPlayerItems();
}

std::vector<Engine::Ref<BrimPlayerItem>> EventTeamLineupFilter::GetAvailablePlayerItems(
    bool includeRequiredPlayers) const {
    return Event()->GetAvailablePlayerItems(includeRequiredPlayers);
}

// Without a section or a requirement the range runs from 0 to the largest int, so Contains accepts
// any number of cards.
RequirementRange ProgramSagaTeamLineupFilter::Range() {
    const TeamLineupRestrictions* rules = ActiveRestrictions();
    if (rules && rules->HasRequirements()) return rules->DetermineRequirementRange();
    return {0, std::numeric_limits<int>::max()};
}

bool ProgramSagaTeamLineupFilter::IsLineupValid(const std::vector<std::string>& playerIds) const {
    const auto placed = std::ranges::count_if(playerIds, [this](const std::string& id) {
        // Ids are looked up in the signed-in player's roster, and one that is not found there adds
        // nothing to the count.
        const Engine::Ref<BrimPlayerItem> card = PlayerData::GetRoster()->FindItem(id);
        return card && IsRequired(*card);
    });
    return Range().Contains(static_cast<int>(placed));
}

// Anything goes unless the active section has a roster filter; the checks come first because the
// filter is dereferenced last.
bool ProgramSagaTeamLineupFilter::IsAvailable(const BrimItem& card) const {
    const TeamLineupRestrictions* rules = ActiveRestrictions();
    return !rules || !rules->HasRosterFilter() || rules->RosterFilter->Test(card);
}

// A required card is always an available one too. With a roster filter but no requirement the two
// sets are the same, so IsLineupValid counts each available card against an unlimited range.
bool ProgramSagaTeamLineupFilter::IsRequired(const BrimItem& card) const {
    const TeamLineupRestrictions* rules = ActiveRestrictions();
    return IsAvailable(card) && (!rules || !rules->HasRequirements() || rules->RequirementFilter->Test(card));
}

}  // namespace Brim
