#pragma once

#include <set>
#include <string>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/events/PlayerEventsData.h"

namespace Brim {

/// The player's live events, one row each, most wanting attention first.
class EventsScreen final : public Engine::Component,
                           public KW::Frontend::IScreenActivatedHandler,
                           public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<EventsScreen>&) {}

    void OnScreenActivated() override;
    void OnScreenDisabled() override;

    /// Those that the list shows, in order: by what waits for the player, then priority, then the sooner finish.
    /// Events that finished longer ago than the game data allows are left out.
    static PlayerEventsData::EventList GetEvents(EventParams::ePrimaryRequirement filter);
    /// The first event shown, or none.
    Engine::Ref<EventData> GetFirstEvent() const { return m_events.empty() ? nullptr : m_events.front(); }

private:
    void EventUpdated(const Engine::Ref<EventData>&);
    void ShowEvents();
    /// The entry costs' currencies, in the title bar.
    void ShowCurrencies() const;

    PlayerEventsData::EventList m_events;
};

}  // namespace Brim
