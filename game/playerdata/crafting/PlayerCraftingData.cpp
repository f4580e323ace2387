/*
 * Stores the crafting events and the player's progress in them, as two lists matched by id. Server
 * commands fill both: a single update reads into the existing record, while a full list also drops
 * whatever it does not mention. The queries join an event with its progress state, where a missing
 * record counts as None, and pick out events by program, tab, time or state for the screens and
 * their markers. CheckForUpdate asks the server for fresh data once the last full event list is
 * old enough.
 */
#include "game/playerdata/crafting/PlayerCraftingData.h"

#include <algorithm>

#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"

namespace Brim {

using Engine::Make;
using Engine::Ref;
using KW::Server::ServerTransactionController;

namespace {

using eState = CraftingProgress::eState;

template <class Record>
Ref<Record> FindById(const std::vector<Ref<Record>>& records, const std::string& id) {
    const auto record =
        std::ranges::find_if(records, [&](const Ref<Record>& candidate) { return candidate->Id == id; });
    return record != records.end() ? *record : nullptr;
}

/// Updates the record with the id that the reader holds, or appends a new one.
template <class Record>
Ref<Record> ReadInto(std::vector<Ref<Record>>& records, KW::DictReader& reader, std::string_view idKey) {
    // The id is read ahead of the rest to find the record to update. Reusing that object keeps
    // references held elsewhere current.
    const Ref<Record> known = FindById(records, reader.Read<std::string>(idKey));
    const Ref<Record> record = known ? known : Make<Record>();
    record->Serialise(reader);
    if (!known) records.push_back(record);
    return record;
}

/// Leaves exactly the listed records, keeping the objects of those that were there.
template <class Record>
void ReadAll(std::vector<Ref<Record>>& records, const std::string& json, std::string_view listKey,
             std::string_view idKey) {
    // Example: with A and B known and B and C listed, B is updated in place, C is created and
    // appended to the old list, and the new list holds B and C. Replacing the old list at the end
    // then drops A.
    std::vector<Ref<Record>> listed;
    KW::DictReader(json).IterateArray(listKey, [&](int, KW::DictReader* reader) {
        if (reader) listed.push_back(ReadInto(records, *reader, idKey));
    });
    records = std::move(listed);
}

bool IsMainProgram(const std::string& program) { return program == PlayerData::GetSeasonalProgramData()->ProgramId(); }

}  // namespace

PlayerCraftingData::PlayerCraftingData() {
    using Self = PlayerCraftingData;
    ServerTransactionController::RegisterClientCommand("setAllCraftingEvents", {this, &Self::SetAllCraftingEvents});
    ServerTransactionController::RegisterClientCommand("setAllCraftingEventProgress",
                                                       {this, &Self::SetAllCraftingEventProgress});
    ServerTransactionController::RegisterClientCommand("setCraftingEvent", {this, &Self::SetCraftingEvent});
    ServerTransactionController::RegisterClientCommand("setCraftingProgress", {this, &Self::SetCraftingProgress});
}

void PlayerCraftingData::SetAllCraftingEvents(const std::string& json) {
    ReadAll(m_events, json, "events", "id");
    // Only a full list resets the age that CheckForUpdate measures; a single event does not make
    // the others fresh.
    m_lastUpdateTime = KW::SyncedTime::GetCurrentTimeInSeconds();
}

void PlayerCraftingData::SetAllCraftingEventProgress(const std::string& json) {
    ReadAll(m_progress, json, "progress", "craft_id");
    m_onCraftingProgressSet.Raise();
}

void PlayerCraftingData::SetCraftingEvent(const std::string& json) {
    KW::DictReader reader(json);
    ReadInto(m_events, reader, "id");
}

void PlayerCraftingData::SetCraftingProgress(const std::string& json) {
    KW::DictReader reader(json);
    ReadInto(m_progress, reader, "craft_id");
    m_onCraftingProgressSet.Raise();
}

void PlayerCraftingData::CheckForUpdate() const {
    using Request = KW::Server::GenericServerTransactionLogic;
    // Times are in seconds and the tweak is in minutes. An update at 1000 seen from 1600 is 10
    // minutes old, and with a limit of 10 it is still fresh enough. Sending the request does not
    // reset the age; the arriving event list does.
    const double minutesSinceUpdate = (KW::SyncedTime::GetCurrentTimeInSeconds() - m_lastUpdateTime) / 60;
    if (minutesSinceUpdate <= ClientTweakParams::Instance()->m_craftingUpdateMinutes) return;
    Make<Request>("getCraftingData", Request::ORDER_DEPENDENT)->Submit({});
}

Ref<CraftingEvent> PlayerCraftingData::GetEventData(const std::string& id) const { return FindById(m_events, id); }

Ref<CraftingProgress> PlayerCraftingData::GetProgressData(const std::string& id) const {
    return FindById(m_progress, id);
}

eState PlayerCraftingData::StateOf(const CraftingEvent& event) const {
    const Ref<CraftingProgress> progress = GetProgressData(event.Id);
    return progress ? progress->State : eState::None;
}

bool PlayerCraftingData::HasState(eState state) const {
    return std::ranges::any_of(m_progress, [state](const auto& progress) { return progress->State == state; });
}

PlayerCraftingData::EventList PlayerCraftingData::GetActiveEvents() const {
    EventList events = m_events;
    std::erase_if(events, [](const auto& event) { return !event->Active(); });
    return events;
}

PlayerCraftingData::EventList PlayerCraftingData::GetEvents(const std::string& programId,
                                                            bool includeEmptyPrograms) const {
    EventList events;
    std::ranges::copy_if(m_events, std::back_inserter(events),
                         [&](const auto& event) { return event->IsInProgram(programId); });
    // Events without programs cannot have matched above, so none is added twice. They come after
    // the program's own.
    if (includeEmptyPrograms) {
        std::ranges::copy_if(m_events, std::back_inserter(events),
                             [](const auto& event) { return event->Programs.empty(); });
    }
    return events;
}

PlayerCraftingData::EventList PlayerCraftingData::GetImportantEvents(const std::string& programId,
                                                                     bool includeEmptyPrograms) const {
    EventList events = GetEvents(programId, includeEmptyPrograms);
    // Drops events with any progress state but None, even NotStarted. Closed events go too, but
    // only if they name a program; one without programs stays whatever its dates.
    std::erase_if(events, [this](const auto& event) {
        return StateOf(*event) != eState::None || (!event->Programs.empty() && !event->Active());
    });
    return events;
}

// Whether the event is still open does not matter, so rewards remain collectable after it ends.
// Progress whose event is unknown is skipped.
PlayerCraftingData::EventList PlayerCraftingData::GetRewardsToCollect() const {
    EventList events;
    for (const Ref<CraftingProgress>& progress : m_progress) {
        const Ref<CraftingEvent> event = GetEventData(progress->Id);
        if (event && progress->State == eState::RewardsReady) events.push_back(event);
    }
    return events;
}

bool PlayerCraftingData::HasUnseenActiveEvents(const std::string& tab, bool enableTabCheck) const {
    return std::ranges::any_of(
        GetActiveEvents(), [&](const auto& event) { return event->IsNew && (!enableTabCheck || event->Tab == tab); });
}

bool PlayerCraftingData::HasImportantEventsInProgram(const std::string& program) const {
    // Looks at open events only, so a reward left in a closed one does not count here, though it
    // does in HasRewardsInProgram.
    return std::ranges::any_of(GetActiveEvents(), [&](const Ref<CraftingEvent>& event) {
        const bool belongs = event->IsInProgram(program) || (IsMainProgram(program) && event->IsInProgram(""));
        return belongs &&
               (event->IsNew || StateOf(*event) == eState::RewardsReady || StateOf(*event) == eState::Failed);
    });
}

bool PlayerCraftingData::HasRewardsInProgram(const std::string& program) const {
    // For the main program, events that name no program are included as well.
    return std::ranges::any_of(GetEvents(program, IsMainProgram(program)),
                               [this](const auto& event) { return StateOf(*event) == eState::RewardsReady; });
}

bool PlayerCraftingData::HasRewardsToCollectInTab(const std::string& tab) const {
    return std::ranges::any_of(GetRewardsToCollect(), [&](const auto& event) { return event->Tab == tab; });
}

bool PlayerCraftingData::HasPendingActivty(const std::string& programId) const {
    return std::ranges::any_of(GetEvents(programId, false), [this](const auto& event) {
        // Relies on the order of eState: InProgress, Succeeded, RewardsReady and Failed lie in the
        // range, while None, OutOfStock, EventFinished and NotStarted fall outside. Reordering the
        // enum or inserting a state changes this answer.
        return StateOf(*event) >= eState::InProgress && StateOf(*event) <= eState::Failed;
    });
}

}  // namespace Brim
