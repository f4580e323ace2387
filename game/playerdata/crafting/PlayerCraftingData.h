#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/playerdata/crafting/CraftingEvent.h"
#include "game/playerdata/crafting/CraftingProgress.h"

namespace Brim {

/// The crafting events that the server runs, and the player's progress in each.
class PlayerCraftingData : public Engine::Object {
public:
    using EventList = std::vector<Engine::Ref<CraftingEvent>>;

    PlayerCraftingData();

    /// Asks for the events again if the full list is older than the tweaks allow.
    void CheckForUpdate() const;

    const EventList& Events() const { return m_events; }
    bool HasEvents() const { return !m_events.empty(); }
    Engine::Ref<CraftingEvent> GetEventData(const std::string& id) const;
    Engine::Ref<CraftingProgress> GetProgressData(const std::string& id) const;

    EventList GetActiveEvents() const;
    /// The program's events, and then perhaps those that belong to no program.
    EventList GetEvents(const std::string& programId, bool includeEmptyPrograms) const;
    /// Of those, the ones that the player has not begun; the program's own only while they are open.
    EventList GetImportantEvents(const std::string& programId, bool includeEmptyPrograms) const;
    EventList GetRewardsToCollect() const;

    bool HasUnseenActiveEvents(const std::string& tab, bool enableTabCheck) const;
    /// Whether one of the program's open events is new, or waits for the player.
    bool HasImportantEventsInProgram(const std::string& program) const;
    bool HasRewardsInProgram(const std::string& program) const;
    bool HasRewardsToCollect() const { return HasState(CraftingProgress::eState::RewardsReady); }
    bool HasFailed() const { return HasState(CraftingProgress::eState::Failed); }
    bool HasRewardsToCollectInTab(const std::string& tab) const;
    bool HasPendingActivty(const std::string& programId) const;

    Engine::Event<> m_onCraftingProgressSet;

private:
    void SetAllCraftingEvents(const std::string& json);
    void SetAllCraftingEventProgress(const std::string& json);
    void SetCraftingEvent(const std::string& json);
    void SetCraftingProgress(const std::string& json);

    bool HasState(CraftingProgress::eState state) const;
    CraftingProgress::eState StateOf(const CraftingEvent& event) const;

    EventList m_events;
    std::vector<Engine::Ref<CraftingProgress>> m_progress;
    double m_lastUpdateTime = 0;
};

}  // namespace Brim
