/*
 * Gathers a program's events and its campaign arena into one list, sorts it and shows it in a
 * grid. Init must come first, as it stores the filter and program that the later calls use.
 * ShowEvents then has CacheEvents build the order, fills the grid and subscribes to event updates,
 * each of which rebuilds the list until the panel is disabled. Events and arenas travel together
 * as plain values, told apart by whether the value converts to EventData.
 */
#include "game/ui/shell/modeselect/ModeSelectEventsPanel.h"

#include "engine/core/Type.h"
#include "framework/frontend/lists/UIMultiGridTypePopulator.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/tutorial/TutorialManager.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

using Arena = CampaignArenaParams::ArenaDefinition;
using EventItemData = ModeSelectEventsPanel::EventItemData;

// Higher than any other score below, so entries with rewards to collect come ahead of the rest.
constexpr int kRewardsScore = 6;

// A higher score is shown earlier. Having entered raises an event within a state: an active one
// scores 5 if entered and 3 if not.
int SortScore(const EventData& event) {
    switch (event.State()) {
        case EventData::eState::LEAD_UP: return event.HasEntered() ? 4 : 2;
        case EventData::eState::ACTIVE: return event.HasEntered() ? 5 : 3;
        case EventData::eState::PROCESSING: return event.HasEntered() ? 5 : 1;
        case EventData::eState::REWARDS: return kRewardsScore;
        case EventData::eState::FINISHED: return 0;
    }
    return event.HasEntered() ? 0 : 1;
}

// Uses the same scale as events, so both can be sorted together. An arena that is not the active
// one scores 3, the active one 5 with fuel and 4 without.
int SortScore(const Arena& arena) {
    const auto campaign = PlayerData::GetCampaignData();
    // The rewards are not tied to an arena here, so while any wait, whichever arena is passed gets
    // the top score.
    if (HasCampaignRewards()) return kRewardsScore;
    if (!campaign->IsArenaActive() || campaign->ArenaId() != arena.m_id) return 3;
    return campaign->Fuel.GetFuel() > 0 ? 5 : 4;
}

EventItemData ItemFor(const Ref<EventData>& event) {
    return {event, SortScore(*event), event->Definition().m_priority, event->FinishTime()};
}

EventItemData ItemFor(const Arena& arena) {
    const auto campaign = PlayerData::GetCampaignData();
    // An arena the player has already completed can be given a different place through its repeat
    // priority.
    const int priority = campaign->HasCompletedArena(arena.m_id) ? arena.m_repeatPriority : arena.m_priority;
    return {Value::From(arena), SortScore(arena), priority, campaign->ProgramArena().FinishTs()};
}

// A running arena needs no ticket, but fuel is needed either way: no ticket, an active arena and 1
// fuel gives true, while a ticket with 0 fuel gives false.
bool CanPlayProgramArena() {
    const auto campaign = PlayerData::GetCampaignData();
    const bool hasTicket = PlayerData::GetResources()->GetResource(eResourceType::arena_program_tickets) > 0;
    return (hasTicket || campaign->IsArenaActive()) && campaign->Fuel.GetFuel() > 0;
}

}  // namespace

ENGINE_REGISTER(ModeSelectEventsPanel);

bool IsSeasonalProgram(const std::string& programId) {
    return programId == PlayerData::GetSeasonalProgramData()->ProgramId();
}

// Looks for a mail whose tag starts with this prefix. The campaign panel and the arena's score
// both rely on it, so they agree on when rewards wait.
bool HasCampaignRewards() { return PlayerData::GetMailbox()->HasMailWithTagPrefix("campaign_rewards", true); }

// Unsorted: the events first, then at most one arena. The seasonal program counts as primary,
// which decides what the player data returns.
std::vector<EventItemData> ModeSelectEventsPanel::GetEvents(eFilter filter, const std::string& programId) {
    const bool isPrimary = IsSeasonalProgram(programId);
    std::vector<EventItemData> items;
    for (const auto& event : PlayerData::GetEventsData()->GetProgramEvents(filter, programId, isPrimary))
        items.push_back(ItemFor(event));
    if (const Arena* arena = PlayerData::GetCampaignData()->GetProgramArena(isPrimary))
        items.push_back(ItemFor(*arena));
    return items;
}

std::vector<EventItemData> ModeSelectEventsPanel::GetEnteredOrAvailableEvents(eFilter filter,
                                                                              const std::string& programId) {
    const bool isPrimary = IsSeasonalProgram(programId);
    std::vector<EventItemData> items;
    for (const auto& event :
         PlayerData::GetEventsData()->GetEnteredAndAvailableProgramEvents(filter, programId, isPrimary)) {
        if (!event->HasEntered() || event.As<LeagueData>()->GetAvailableFuel() <= 0) items.push_back(ItemFor(event));
    }
    const Arena* arena = PlayerData::GetCampaignData()->GetProgramArena(isPrimary);
    // Unlike in GetEvents, the arena is listed only while the player could play it now.
    if (arena && CanPlayProgramArena()) items.push_back(ItemFor(*arena));
    return items;
}

// Only stores the choice. The grid does not change until ShowEvents(true) runs.
void ModeSelectEventsPanel::Init(eFilter filter, std::string programId) {
    m_filter = filter;
    m_programId = std::move(programId);
}

void ModeSelectEventsPanel::CacheEvents() {
    const auto tutorial = TutorialManager::Instance();
    // During the lesson that unlocks events, the tutorial's own event is moved to the very front,
    // ahead even of entries with rewards.
    const bool isTeaching = tutorial->CurrentLesson() == TutorialManager::eLesson::EventsUnlock;
    std::vector<EventItemData> items = GetEvents(m_filter, m_programId);
    std::ranges::stable_sort(items, {}, [&](const EventItemData& item) {
        const auto event = item.m_event.AsRef<EventData>();
        const bool isTaught = isTeaching && event && event->Id() == tutorial->EventsId;
        // Smaller tuples come first. False sorts before true, so the taught event leads, and the
        // negated score puts 5 ahead of 3. Equal scores go by lower priority number, then by
        // earlier finish, and full ties keep the order of GetEvents.
        return std::tuple(!isTaught, -item.m_sortScore, item.m_priority, item.m_finishTs);
    });
    m_events.clear();
    // Only the values are kept. The scores are worked out again at each rebuild, as they change
    // with fuel, state and rewards.
    for (const EventItemData& item : items) m_events.push_back(item.m_event);
}

// With false, the grid is filled again from the cached order, without asking the player data for
// events.
void ModeSelectEventsPanel::ShowEvents(bool updateCache) {
    if (updateCache) CacheEvents();
    GetComponent<UIMultiGridTypePopulator>()->Populate(
        m_events, [](const Value& entry) { return entry.AsRef<EventData>() ? "Event" : "Program"; });

    auto& updated = PlayerData::GetEventsData()->EventUpdatedEvents;
    // This method runs again from its own callback, so without the removal each update would add
    // another subscription.
    updated.Remove(this);
    updated.Add(this, [this](const Ref<EventData>&) { ShowEvents(true); });
}

void ModeSelectEventsPanel::OnDisable() {
    // The callback holds this panel, so it must not stay subscribed once the panel is disabled. At
    // shutdown the player data may already be gone.
    if (PlayerData::Instance()) PlayerData::GetEventsData()->EventUpdatedEvents.Remove(this);
}

void ModeSelectEventsPanel::AddCostCurrencies(std::vector<eResourceType>& resourceTypes) const {
    // Asks for the entries afresh instead of using the cache, so it works after Init even if
    // nothing has been shown yet. What it finds is passed on to the caller's list.
    for (const EventItemData& item : GetEvents(m_filter, m_programId)) {
        if (const auto event = item.m_event.AsRef<EventData>())
            event->AddCostCurrencies(resourceTypes);
        else
            item.m_event.Unbox<Arena>()->AddCostCurrencies(resourceTypes);
    }
}

}  // namespace Brim
