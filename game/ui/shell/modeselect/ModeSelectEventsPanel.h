#pragma once

#include "engine/scene/Component.h"
#include "game/config/modes/CampaignArenaParams.h"
#include "game/playerdata/events/EventData.h"

namespace Brim {

/// Lists a program's events and its campaign arena in the grid on its object, those that want attention first.
class ModeSelectEventsPanel final : public Engine::Component {
public:
    using eFilter = EventParams::ePrimaryRequirement;

    struct EventItemData {
        Engine::Value m_event;  ///< An EventData, or a boxed CampaignArenaParams::ArenaDefinition.
        int m_sortScore = 0;
        int m_priority = 0;
        double m_finishTs = 0;
    };

    static std::vector<EventItemData> GetEvents(eFilter filter, const std::string& programId);
    /// Those that the program's panel counts.
    static std::vector<EventItemData> GetEnteredOrAvailableEvents(eFilter filter, const std::string& programId);

    void Init(eFilter filter, std::string programId);
    void CacheEvents();
    bool HasEvents() const { return !m_events.empty(); }
    /// As CacheEvents last ordered them.
    const std::vector<Engine::Value>& Events() const { return m_events; }
    /// Goes on following the events until the component is disabled.
    void ShowEvents(bool updateCache);
    /// Appends the currencies of the entry costs that the list lacks.
    void AddCostCurrencies(std::vector<eResourceType>& resourceTypes) const;

private:
    void OnDisable() override;

    eFilter m_filter = eFilter::all;
    std::string m_programId;
    std::vector<Engine::Value> m_events;
};

bool IsSeasonalProgram(const std::string& programId);
bool HasCampaignRewards();

}  // namespace Brim
