#pragma once

#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/server/TransactionLogic.h"
#include "game/config/events/EventParams.h"

namespace Brim {

class LeagueData;

/// Every live event of the player. Most questions are answered over the flattened view, in which a group of
/// difficulty variants shows as the one that suits the player.
class PlayerEventsData : public Engine::Object {
public:
    using EventList = std::vector<Engine::Ref<EventData>>;
    using ePrimaryRequirement = EventParams::ePrimaryRequirement;

    /// The per-player preference that names the event which the tutorial wants featured.
    static constexpr const char* FTUE_FOCUS_EVENT_KEY = "ftue_focus_event";

    /// In order of arrival. Finished events stay.
    const EventList& Events() const { return m_events; }
    const EventList& UniqueFlattenedEvents();
    /// False once an event has no round running or to come: its next round has still to be fetched.
    bool IsDataValid() const;

    /// Empty when there is none.
    Engine::Ref<EventData> GetEventData(std::string_view id) const;
    Engine::Ref<LeagueData> GetLeagueData(std::string_view id) const;
    Engine::Ref<EventData> SelectedEvent() const { return GetEventData(SelectedEventId); }
    /// The variants of a grouped event, easiest first.
    bool TryGetEventsInGroup(const EventData& eventData, EventList& events) const;

    EventList GetEvents(ePrimaryRequirement filter);
    EventList GetActiveAndLeadUpEvents();
    EventList GetActiveAndLeadUpEvents(ePrimaryRequirement filter);
    EventList GetProgramEvents(ePrimaryRequirement filter, std::string_view programId, bool isPrimaryProgram);
    /// Those that the player is still in, or could enter now.
    EventList GetEnteredAndAvailableProgramEvents(ePrimaryRequirement filter, std::string_view programId,
                                                  bool includeEmptyPrograms);
    /// For the hub, most deserving first. It may hold more than the hub shows.
    EventList GetFeaturedEvents();

    bool HasRewards() const;
    /// Whether the player is in an unfinished event of the program.
    bool HasPlayerActivity(std::string_view programId) const;

    void SendEventUpdatedEvent(const Engine::Ref<EventData>& data) const { EventUpdatedEvents.Raise(data); }
    /// Asks the server for every event's current round, unless that question is already on its way.
    void FetchEvents();

    Engine::Event<Engine::Ref<EventData>> EventUpdatedEvents;
    std::string SelectedEventId;  ///< The event that the screens are showing.

private:
    void OnCreated() override;
    void OnDestroy() override;

    void SetLeagueData(const std::string& json);
    void ClearLeagueData(const std::string& json);
    void SetLeagueOpponents(const std::string& json);
    void ClearLeagueOpponents(const std::string& json);
    void SetDefaultEventDifficulty(const std::string& json);

    /// Fetches the events again a moment after the first event whose last known round ends without another to come.
    void ScheduleNextRound();
    Engine::Routine FetchNextRound();

    EventList GetUniqueFlattenedEvents() const;
    EventList GetGroup(const std::string& groupId) const;
    Engine::Ref<EventData> ChooseVariant(const EventList& group) const;
    Engine::Ref<EventData> FindFocusEvent();

    std::optional<EventList> m_flattenedEvents;
    Engine::Ref<KW::Server::TransactionLogic> m_eventsRequest;
    EventList m_events;
    int m_defaultDifficulty = 100;
};

}  // namespace Brim
