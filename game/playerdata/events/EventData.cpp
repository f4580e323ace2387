/*
 * Keeps one event in step with the synced clock. A read fills the fields, and a frame later the
 * state is worked out from the start and finish times, a job is set for the next edge where one is
 * due, and the owner is told through the callback. When a job fires, the event either works out
 * its state again or sends a request for new data. The card and bonus queries combine the served
 * id lists with the definition and the lineup.
 */
#include "game/playerdata/events/EventData.h"

#include "engine/core/Random.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/LocalScheduler.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/team/PlayerTeamData.h"

namespace Brim {
namespace {

constexpr double kFreshSeconds = 300;
/// How far into an event a badge that was seen during the lead-up still shows again.
constexpr double kBadgeFraction = 0.25;

double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }

}  // namespace

// The lookup is dropped along with the old ids, so the next call to Items matches the new ones
// against the roster.
void EventData::CardSelection::Serialise(std::string_view key, KW::DictSerialiser& serialiser) {
    serialiser.Serialise(key, served);
    ids = {served.begin(), served.end()};
    items.reset();
}

const EventData::Cards& EventData::CardSelection::Items() const {
    if (items) return *items;
    items.emplace();
    std::unordered_set<std::string_view> seen;
    // Ids that the roster lacks and repeated ids are skipped: for a, b, a with b not in the
    // roster, the result is a alone. The served order is kept.
    for (const std::string& id : served) {
        const auto card = PlayerData::GetRoster()->FindItem(id);
        if (card && seen.insert(id).second) items->push_back(card);
    }
    return *items;
}

EventData::EventData(eType eventType, UpdatedCallback onUpdated)
    : m_eventType(eventType), m_onUpdated(std::move(onUpdated)) {}

void EventData::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("def_id", m_defId);
    serialiser.Serialise("group_id", m_groupId);
    serialiser.Serialise("start_ts", m_startTime);
    serialiser.Serialise("finish_ts", m_finishTime);
    serialiser.Serialise("roster_requirements_count", m_rosterRequirementsCount);
    serialiser.Serialise("has_roster_requirements", m_satisfiesRosterRequirements);
    serialiser.Serialise("has_profile_requirements", m_satisfiesProfileRequirements);
    serialiser.Serialise("collected", m_hasCollectedRewards);
    serialiser.Serialise("has_entered", m_hasEntered);
    serialiser.Serialise("full_data", m_hasFullData);
    m_available.Serialise("available_players", serialiser);
    m_required.Serialise("required_players", serialiser);
    serialiser.Serialise("priority", m_priority);

    m_isRefreshPending = false;
    m_dataExpireTime = Now() + kFreshSeconds;
    // The seen state is stored under the event's id and weighed against its times, so all three
    // must have been read by now.
    LoadSeenState();
    // The wait of a frame lets an overriding Serialise, which calls this one first, read its own
    // fields before the callback goes out. Until then State still gives the old value.
    PlayerData::Instance()->StartRoutine(UpdateNextFrame());
}

const EventParams::EventTypeDefinition* EventData::TypeDefinition() const {
    return EventParams::Instance()->GetEventTypeDefinition(Definition().m_type);
}

std::string EventData::TeamId() const { return std::string(TeamLineup::kEventTeamPrefix) + m_id; }

// The first test relies on the order of the enum. The clock covers the gap in which the finish has
// passed but the state is still ACTIVE, for instance while FinishRoutine waits for the frontend.
bool EventData::HasFinished() const { return m_state > eState::ACTIVE || Now() > m_finishTime; }

// With a start of 100 and a finish of 200, the state is LEAD_UP at 99, ACTIVE from 100 and past
// that from 200 on. An event that was not entered then goes straight to FINISHED. REWARDS and
// FINISHED set no job, so they last until something else updates the state.
void EventData::UpdateState() {
    const auto schedule = [this](double time, Engine::Routine (EventData::*routine)()) {
        KW::Server::LocalScheduler::Instance()->AddJob("event:" + m_id, {}, time, {this, routine});
    };
    const double now = Now();
    if (now < m_startTime) {
        m_state = eState::LEAD_UP;
        schedule(m_startTime, &EventData::RefreshRoutine);
    } else if (now < m_finishTime) {
        m_state = eState::ACTIVE;
        schedule(m_finishTime, &EventData::FinishRoutine);
    } else if (m_hasCollectedRewards || !m_hasEntered) {
        m_state = eState::FINISHED;
    } else if (GetRewardsMail()) {
        // The prize waits in the inbox until the player collects it.
        m_state = eState::REWARDS;
    } else {
        m_state = eState::PROCESSING;
        // A read that finds neither mail nor a collected prize leads back here, so the event goes
        // on asking at random gaps, which also spreads out the requests of many players.
        schedule(now + Engine::Random::Shared().Range(15, 30), &EventData::RefreshRoutine);
    }
}

bool EventData::IsDataValid() const { return m_hasFullData && m_dataExpireTime > Now(); }

// A badge that is still New outside ACTIVE becomes WaitForStart; in all other cases it goes to
// None.
void EventData::SetSeen() {
    const bool showsAgain = m_state != eState::ACTIVE && m_seenState == eSeenState::New;
    m_seenState = showsAgain ? eSeenState::WaitForStart : eSeenState::None;
    KW::PerPlayerPrefs::SetInt(SeenStateKey(), static_cast<int>(m_seenState));
}

void EventData::LoadSeenState() {
    m_seenState = static_cast<eSeenState>(KW::PerPlayerPrefs::GetInt(SeenStateKey()));
    // With times of 1000 and 2000 the limit is 1250: past it, a badge that was waiting for the
    // start is dropped, while one that is still New stays. The change is not stored.
    const bool isWellUnderWay = Now() > std::lerp(m_startTime, m_finishTime, kBadgeFraction);
    if (m_seenState != eSeenState::New && isWellUnderWay) m_seenState = eSeenState::None;
}

void EventData::DetermineRequirementRange(int& max, int& min) const {
    const EventParams::EntryRequirement& requirement = Definition().m_rosterRequirement;
    const RequirementRange range = RequirementRange::Of(requirement.m_test, requirement.m_count);
    max = range.max;
    min = range.min;
}

void EventData::AddCostCurrencies(std::vector<eResourceType>& resourceTypes) const {
    Definition().m_cost.AddTypesTo(resourceTypes);
}

bool EventData::ValidForEvent(EventParams::ePrimaryRequirement filter) const {
    if (m_state == eState::LEAD_UP && Definition().m_leadupType == EventParams::eLeadupType::hide) return false;
    return filter == EventParams::ePrimaryRequirement::all || filter == Definition().m_primaryRequirement;
}

bool EventData::ValidForEvent(EventParams::ePrimaryRequirement filter, std::string_view programId,
                              bool isPrimaryProgram) const {
    return ValidForEvent(filter) &&
           (Definition().BelongsToProgram(programId) || (isPrimaryProgram && Definition().m_programs.empty()));
}

EventData::Cards EventData::GetAvailablePlayerItems(bool includeRequiredPlayers) const {
    // This is a copy, so that the erasure below leaves the cached list whole.
    Cards cards = m_available.Items();
    if (!includeRequiredPlayers)
        std::erase_if(cards, [this](const auto& card) { return m_required.ids.contains(card->ID()); });
    return cards;
}

int EventData::GetNumTotalBonuses() const {
    int total = 0;
    for (const RosterWinBonus& bonus : Definition().m_rosterBonuses) total += bonus.m_maxPlayers;
    return total;
}

int EventData::GetNumActiveBonuses() const {
    const Cards cards = FindLineup(true)->GetAllPlayerItems();
    int active = 0;
    for (const RosterWinBonus& bonus : Definition().m_rosterBonuses) active += bonus.GetNumActiveBonuses(cards);
    return active;
}

int EventData::GetPlayerBonusCount(const Engine::Ref<BrimPlayerItem>& card) const {
    if (!m_available.ids.contains(card->ID())) return 0;
    return static_cast<int>(std::ranges::count_if(Definition().m_rosterBonuses,
                                                  [&](const RosterWinBonus& bonus) { return bonus.Passes(card); }));
}

bool EventData::IsPlayerApplyingBonus(const Engine::Ref<BrimPlayerItem>& card) const {
    return FindLineup(false)->HasPlayer(card->ID()) && GetPlayerBonusCount(card) > 0;
}

bool EventData::HasBonusGotAnEmptySpaceForPlayer(const TeamLineup& lineup,
                                                 const Engine::Ref<BrimPlayerItem>& card) const {
    const Cards cards = lineup.GetAllPlayerItems();
    return std::ranges::any_of(Definition().m_rosterBonuses, [&](const RosterWinBonus& bonus) {
        // A bonus that the lineup already fulfils has no room for another card. Unlike
        // GetPlayerBonusCount, this does not ask whether the card is available.
        return !bonus.IsFulfilled(cards) && bonus.Passes(card);
    });
}

EventData::Cards EventData::GetAllPotentialBonusPlayers(const RosterWinBonus& bonus) const {
    Cards cards = m_available.Items();
    std::erase_if(cards, [&](const auto& card) { return !bonus.Passes(card); });
    return cards;
}

Engine::Ref<TeamLineup> EventData::FindLineup(bool cacheAndSwap) const {
    return PlayerData::GetTeamData()->FindOrCreateLineup(TeamId(), CanEditLineup(), cacheAndSwap);
}

Engine::Routine EventData::UpdateNextFrame() {
    co_await Engine::NextFrame();
    UpdateStateAndNotify();
}

Engine::Routine EventData::FinishRoutine() {
    // A match that ran across the finish may still have changed the player's result.
    const bool wasInMatch = !ClientLink::IsInFrontend();
    // The flag above must be taken before this wait, because afterwards the client is in the
    // frontend whether or not a match was running.
    co_await ClientLink::WaitForFrontend();
    if (wasInMatch && m_hasEntered) {
        SendRefresh();
    } else {
        UpdateStateAndNotify();
    }
}

Engine::Routine EventData::RefreshRoutine() {
    if (m_isRefreshPending) co_return;
    // Another request may go out during this wait, so SendRefresh tests the flag once more.
    co_await ClientLink::WaitForFrontend();
    SendRefresh();
}

void EventData::UpdateStateAndNotify() {
    UpdateState();
    m_onUpdated(this);
}

void EventData::SendRefresh() {
    if (!std::exchange(m_isRefreshPending, true)) CreateUpdateLogic()->Submit();
}

Engine::Ref<KW::Server::Mailbox::Mail> EventData::GetRewardsMail() const {
    return PlayerData::GetMailbox()->GetMailWithTag("event_rewards:" + m_id, true);
}

}  // namespace Brim
