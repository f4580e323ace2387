#pragma once

#include "engine/core/Handle.h"
#include "game/cards/lineups/RequirementOperator.h"
#include "game/cards/lineups/TeamLineupFilter.h"

namespace Brim {

class BrimPlayerItem;
class EventData;

/// The rules of one of the player's events, as they stand whenever it is asked. The event must exist.
class EventTeamLineupFilter : public Engine::Object, public TeamLineupFilter {
public:
    explicit EventTeamLineupFilter(std::string eventId) : m_eventId(std::move(eventId)) {}

    int MinRequiredPlayers() const override { return Range().min; }
    int MaxRequiredPlayers() const override { return Range().max; }
    bool IsLineupValid(const std::vector<std::string>& playerIds) const override;
    bool IsAvailable(const BrimItem& card) const override;
    bool IsRequired(const BrimItem& card) const override;

    const std::string& EventId() const { return m_eventId; }
    std::vector<Engine::Ref<BrimPlayerItem>> GetRequiredPlayerItems() const;
    std::vector<Engine::Ref<BrimPlayerItem>> GetAvailablePlayerItems(bool includeRequiredPlayers) const;

private:
    Engine::Ref<EventData> Event() const;
    RequirementRange Range() const;

    std::string m_eventId;
};

/// The rules of the saga map's active section. Where it names no requirement, every available card counts as required.
class ProgramSagaTeamLineupFilter : public Engine::Object, public TeamLineupFilter {
public:
    int MinRequiredPlayers() const override { return Range().min; }
    int MaxRequiredPlayers() const override { return Range().max; }
    bool IsLineupValid(const std::vector<std::string>& playerIds) const override;
    bool IsAvailable(const BrimItem& card) const override;
    bool IsRequired(const BrimItem& card) const override;

private:
    static RequirementRange Range();
};

}  // namespace Brim
