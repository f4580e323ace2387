#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "framework/frontend/flow/IFlowStateData.h"

namespace Brim {

class EventData;

/// Marks the payload of a flow that belongs to a game mode.
class IGameModeStateData {
protected:
    ~IGameModeStateData() = default;
};

/// A payload that knows which lineup its flow plays with.
class ILineupComparable {
public:
    virtual std::string LineupId() const = 0;
    virtual bool CanBeEdited() const { return true; }

protected:
    ~ILineupComparable() = default;
};

/// A mode that is played with the main lineup, unless it says otherwise.
class GameModeStateData : public Engine::Object,
                          public KW::Frontend::IFlowStateData,
                          public IGameModeStateData,
                          public ILineupComparable {
public:
    std::string LineupId() const override;
};

class QuickMatchStateData final : public GameModeStateData {};

class TieredLeagueStateData final : public GameModeStateData {};

class CampaignStateData final : public GameModeStateData {
public:
    explicit CampaignStateData(std::string arenaId) : ArenaId(std::move(arenaId)) {}

    std::string ArenaId;
};

/// Making one, or switching it, also selects the event in the player's data.
class LeagueEventStateData final : public GameModeStateData {
public:
    explicit LeagueEventStateData(const Engine::Ref<EventData>& eventData) { Select(eventData); }

    const Engine::Ref<EventData>& Event() const { return m_event; }
    const std::string& EventID() const;
    std::string LineupId() const override { return "event_" + EventID(); }
    bool CanBeEdited() const override;
    /// Switches to another event of the same group.
    void UpdateDifficulty(const Engine::Ref<EventData>& eventData);

    std::string LastDifficultyTab;

private:
    void Select(const Engine::Ref<EventData>& eventData);

    Engine::Ref<EventData> m_event;
};

/// Making one remembers its program as the last one opened.
class ProgramStateData final : public Engine::Object, public KW::Frontend::IFlowStateData, public ILineupComparable {
public:
    static constexpr const char* kLastOpenedKey = "last_opened_program";

    explicit ProgramStateData(std::string programId);

    std::string LineupId() const override;

    std::string m_programId;
    bool m_isPrimaryProgram;
};

}  // namespace Brim
