/*
 * Holds the player's events, filled by commands from the server, and answers queries about them. A
 * league command creates or updates an event by id, drops the cached flattened list and sets a job
 * for the next round's end, which fetches the events again. The flattened list, built on demand,
 * has one variant per group, and the program and featured lists are filtered from it. The checks
 * for rewards, activity and validity go through all events instead.
 */
#include "game/playerdata/events/PlayerEventsData.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "framework/core/ListExtensions.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/LocalScheduler.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/events/LeagueData.h"

namespace Brim {

using EventList = PlayerEventsData::EventList;
using eState = EventData::eState;

namespace {

constexpr const char* kNextRoundJob = "events:next_round";
/// The server is asked a moment after a round's end, so that its clock has passed the end too.
constexpr double kServerClockMargin = 2;

/// Makes the easier of two equally distant difficulties the closer one.
constexpr float kEasierBias = 0.1f;

// The list is taken by value, so filtering a member or a cached list leaves the original as it
// was. The order is kept.
EventList Where(EventList events, Engine::FunctionRef<bool(const EventData&)> keep) {
    std::erase_if(events, [&](const auto& event) { return !keep(*event); });
    return events;
}

Engine::Ref<EventData> FindById(const EventList& events, std::string_view id) {
    for (const auto& event : events)
        if (event->Id() == id) return event;
    return nullptr;
}

bool IsActiveOrLeadUp(const EventData& event) { return event.State() <= eState::ACTIVE; }

bool IsStillIn(const EventData& event) { return event.HasEntered() && event.State() != eState::FINISHED; }

bool IsEnterable(const EventData& event) {
    return !event.HasEntered() && event.SatisfiesAllRequirements() && IsActiveOrLeadUp(event);
}

// An event not yet entered is either enterable or out of reach, and never both; an entered one is
// neither.
bool IsOutOfReach(const EventData& event) { return !event.HasEntered() && !IsEnterable(event); }

// At equal priority the sooner finish comes first: finishes of 100 and 200 become -100 and -200,
// and the larger key leads. The group is sorted before it is appended, so an earlier group stays
// ahead whatever the priorities.
void AppendByPriority(EventList& list, EventList group) {
    KW::ListExtensions::SortDescending(
        group, [](const auto& event) { return std::pair(event->Priority(), -event->FinishTime()); });
    list.insert(list.end(), group.begin(), group.end());
}

}  // namespace

void PlayerEventsData::OnCreated() {
    const auto listen = [this](std::string_view id, void (PlayerEventsData::*handler)(const std::string&)) {
        KW::Server::ServerTransactionController::RegisterClientCommand(id, {this, handler});
    };
    listen("setLeagueData", &PlayerEventsData::SetLeagueData);
    listen("clearLeagueData", &PlayerEventsData::ClearLeagueData);
    listen("setLeagueOpponents", &PlayerEventsData::SetLeagueOpponents);
    listen("clearLeagueOpponents", &PlayerEventsData::ClearLeagueOpponents);
    listen("setDefaultEventDifficulty", &PlayerEventsData::SetDefaultEventDifficulty);
}

void PlayerEventsData::OnDestroy() {
    // A screen may still hold an event, whose jobs must not go on polling for the next player.
    for (const auto& event : m_events) event->Destroy();
}

// The reference holds until the cache is next reset, so a caller that keeps the list needs a copy,
// as Where takes.
const EventList& PlayerEventsData::UniqueFlattenedEvents() {
    if (!m_flattenedEvents) m_flattenedEvents = GetUniqueFlattenedEvents();
    return *m_flattenedEvents;
}

Engine::Ref<EventData> PlayerEventsData::GetEventData(std::string_view id) const { return FindById(m_events, id); }

Engine::Ref<LeagueData> PlayerEventsData::GetLeagueData(std::string_view id) const {
    return GetEventData(id).As<LeagueData>();
}

// The output list is replaced in both cases: a grouped event gives its variants from low to high
// difficulty, an ungrouped one an empty list and false.
bool PlayerEventsData::TryGetEventsInGroup(const EventData& eventData, EventList& events) const {
    events = eventData.IsGrouped() ? GetGroup(eventData.GroupId()) : EventList();
    KW::ListExtensions::SortAscending(events, [](const auto& event) { return event->Definition().m_difficulty; });
    return eventData.IsGrouped();
}

EventList PlayerEventsData::GetEvents(ePrimaryRequirement filter) {
    return Where(UniqueFlattenedEvents(), [&](const EventData& event) { return event.ValidForEvent(filter); });
}

EventList PlayerEventsData::GetActiveAndLeadUpEvents() { return Where(UniqueFlattenedEvents(), &IsActiveOrLeadUp); }

EventList PlayerEventsData::GetActiveAndLeadUpEvents(ePrimaryRequirement filter) {
    return Where(GetEvents(filter), &IsActiveOrLeadUp);
}

EventList PlayerEventsData::GetProgramEvents(ePrimaryRequirement filter, std::string_view programId,
                                             bool isPrimaryProgram) {
    return Where(UniqueFlattenedEvents(),
                 [&](const EventData& event) { return event.ValidForEvent(filter, programId, isPrimaryProgram); });
}

EventList PlayerEventsData::GetEnteredAndAvailableProgramEvents(ePrimaryRequirement filter, std::string_view programId,
                                                                bool includeEmptyPrograms) {
    return Where(GetProgramEvents(filter, programId, includeEmptyPrograms),
                 [](const EventData& event) { return IsStillIn(event) || IsEnterable(event); });
}

EventList PlayerEventsData::GetFeaturedEvents() {
    // The focus event, while it lasts, is shown alone. Once it is finished or not found, its key
    // is deleted, so later calls go on to the ordinary choice.
    if (const auto focus = FindFocusEvent()) return {focus};
    KW::PerPlayerPrefs::DeleteKey(FTUE_FOCUS_EVENT_KEY);

    const GameHubTweaks& tweaks = ClientTweakParams::Instance()->m_gameHubTweaks;
    const EventList candidates = Where(GetActiveAndLeadUpEvents(), [&](const EventData& event) {
        return event.State() == eState::ACTIVE || tweaks.m_allowFeaturedLeadupEvents;
    });
    EventList featured;
    AppendByPriority(featured, Where(candidates, &IsStillIn));
    for (const auto belongs : {&IsEnterable, &IsOutOfReach})
        if (std::ssize(featured) < tweaks.m_featuredEventCount) AppendByPriority(featured, Where(candidates, belongs));
    return featured;
}

Engine::Ref<EventData> PlayerEventsData::FindFocusEvent() {
    const std::string id = KW::PerPlayerPrefs::GetString(FTUE_FOCUS_EVENT_KEY);
    const auto event = id.empty() ? nullptr : FindById(UniqueFlattenedEvents(), id);
    return event && event->State() != eState::FINISHED ? event : nullptr;
}

bool PlayerEventsData::HasPlayerActivity(std::string_view programId) const {
    return std::ranges::any_of(m_events, [&](const auto& event) {
        return IsStillIn(*event) && event->Definition().BelongsToProgram(programId);
    });
}

void PlayerEventsData::SetLeagueData(const std::string& json) {
    KW::DictReader reader(json);
    Engine::Ref<LeagueData> league = GetLeagueData(reader.Read<std::string>("id"));
    if (!league) {
        league = Engine::Make<LeagueData>(EventData::UpdatedCallback(this, &PlayerEventsData::SendEventUpdatedEvent));
        m_events.push_back(league);
    }
    // A new event or a changed entry can alter which variant stands for a group, so the cached
    // list has to go.
    m_flattenedEvents.reset();
    league->Serialise(reader);
    ScheduleNextRound();
}

void PlayerEventsData::FetchEvents() {
    if (m_eventsRequest && !m_eventsRequest->IsFinished()) return;
    m_eventsRequest = Engine::Make<KW::Server::GenericServerTransactionLogic>(
        "getEventsData", KW::Server::TransactionLogic::ORDER_DEPENDENT);
    m_eventsRequest->Submit();
}

void PlayerEventsData::ScheduleNextRound() {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    std::unordered_map<std::string, double> lastFinish;
    for (const auto& event : m_events) {
        // Rounds of one event share a definition id, and the latest finish counts. If A ends at
        // 100 and 200 and B at 150, then at 120 the ends are 200 and 150, and the job is set for
        // 152.
        double& finish = lastFinish.try_emplace(event->DefId(), event->FinishTime()).first->second;
        finish = std::max(finish, event->FinishTime());
    }
    double firstEnd = std::numeric_limits<double>::infinity();
    for (const auto& [defId, finish] : lastFinish)
        if (finish > now) firstEnd = std::min(firstEnd, finish);
    // An event whose last round is over and that the server sent no other for is not asked about again.
    if (std::isinf(firstEnd)) return KW::Server::LocalScheduler::Instance()->RemoveJob(kNextRoundJob);
    KW::Server::LocalScheduler::Instance()->AddJob(kNextRoundJob, {}, firstEnd + kServerClockMargin,
                                                   {this, &PlayerEventsData::FetchNextRound});
}

Engine::Routine PlayerEventsData::FetchNextRound() {
    co_await ClientLink::WaitForFrontend();
    FetchEvents();
}

void PlayerEventsData::ClearLeagueData(const std::string& json) {
    // The league stays in the list; its data merely counts as stale. An id that is not held is
    // ignored.
    if (const auto league = GetLeagueData(KW::DictReader(json).Read<std::string>("id"))) league->ClearData();
}

void PlayerEventsData::SetLeagueOpponents(const std::string& json) {
    KW::DictReader reader(json);
    if (const auto league = GetLeagueData(reader.Read<std::string>("id"))) league->SetLeagueOpponents(reader);
}

void PlayerEventsData::ClearLeagueOpponents(const std::string& json) {
    if (const auto league = GetLeagueData(KW::DictReader(json).Read<std::string>("id"))) league->ClearLeagueOpponents();
}

void PlayerEventsData::SetDefaultEventDifficulty(const std::string& json) {
    KW::DictReader(json).Serialise("default", m_defaultDifficulty);
}

EventList PlayerEventsData::GetUniqueFlattenedEvents() const {
    EventList flattened = Where(m_events, [](const EventData& event) { return !event.IsGrouped(); });
    std::unordered_set<std::string> groupsShown;
    // Groups follow the ungrouped events, in the order in which they are first met: a, x, b, y
    // with x and y in one group gives a, b and the chosen one of the two.
    for (const auto& event : m_events)
        if (event->IsGrouped() && groupsShown.insert(event->GroupId()).second)
            flattened.push_back(ChooseVariant(GetGroup(event->GroupId())));
    return flattened;
}

EventList PlayerEventsData::GetGroup(const std::string& groupId) const {
    return Where(m_events, [&](const EventData& event) { return event.GroupId() == groupId; });
}

Engine::Ref<EventData> PlayerEventsData::ChooseVariant(const EventList& group) const {
    // An entered variant is shown whatever its difficulty or requirements.
    for (const auto& event : group)
        if (event->HasEntered()) return event;

    const EventDifficultyTweaks& tweaks = ClientTweakParams::Instance()->m_eventDifficultyTweaks;
    // A requirement filters only while its tweak is on. Should no variant pass, the whole group is
    // used below, so the choice is not made from an empty list.
    const EventList suitable = Where(group, [&](const EventData& event) {
        return (event.SatisfiesProfileRequirements() || !tweaks.m_filterProfileRequirements) &&
               (event.SatisfiesRosterRequirements() || !tweaks.m_filterRosterRequirements);
    });
    // With a default of 3 the target is 2.9, so difficulty 2 lies 0.9 away and 4 lies 1.1 away,
    // while 3 itself is nearest at 0.1.
    const float target = static_cast<float>(m_defaultDifficulty) - kEasierBias;
    return KW::ListExtensions::GetMin(suitable.empty() ? group : suitable, [&](const auto& event) {
        return std::abs(target - static_cast<float>(event->Definition().m_difficulty));
    });
}

bool PlayerEventsData::HasRewards() const {
    // The mailbox is asked rather than the state, so rewards count as soon as their mail is there,
    // even before the event's own state has moved on.
    return std::ranges::any_of(m_events, [](const auto& event) { return bool(event->GetRewardsMail()); });
}

bool PlayerEventsData::IsDataValid() const {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    std::unordered_map<std::string, bool> isRunning;
    // An entry starts as false and turns true with any unfinished round, so rounds ending at 100
    // and 200 still count as running at 120. One definition whose rounds are all over makes the
    // data invalid; no events at all count as valid.
    for (const auto& event : m_events) isRunning[event->DefId()] |= event->FinishTime() > now;
    return std::ranges::all_of(isRunning, [](const auto& entry) { return entry.second; });
}

}  // namespace Brim
