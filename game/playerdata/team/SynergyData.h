#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/cards/synergy/SynergyCalculator.h"
#include "game/playerdata/team/SynergyUpdatedLogic.h"

namespace KW {
class ServerGameParamsEntry;
}

namespace Brim {

/// Keeps the synergy and power of the player's cards and lineups current, and tells the server what changed. All
/// changes within a frame share one update, at its end.
class SynergyData : public Engine::Object {
public:
    void Login();
    void UpdateSynergy();

    bool IsContributingSynergy(const BrimItem& card) const { return m_calculator.IsContributing(card); }
    const SynergyCalculator::DefIds& GetColumnDefIds(const std::string& rowConditionId,
                                                     const std::string& columnConditionId) const {
        return m_calculator.GetColumnDefIds(rowConditionId, columnConditionId);
    }
    /// Changes with every update, even two at one instant; 0 before the first.
    int UpdateTimestamp() const { return m_updateCount; }

    Engine::Event<> SynergyUpdatedEvents;

private:
    using Powers = SynergyUpdatedLogic::Powers;

    void OnItemUpdated(const Engine::Ref<BrimPlayerItem>& card);
    void OnParamsChanged(const Engine::Handle<KW::ServerGameParamsEntry>& entry);
    void UpdateSynergyCommand(const std::string& json);
    void NoteCause(const std::string& updateType);
    void RequestUpdate();
    Engine::Routine UpdateAtEndOfFrame();
    void LogUpdate(double duration, const Powers& playerPowers, const Powers& teamPowers);

    SynergyCalculator m_calculator;
    Engine::RoutineHandle m_pendingUpdate;
    std::vector<std::string> m_updateTypes;  ///< What has asked for updates since the last was logged.
    int m_updateCount = 0;
};

}  // namespace Brim
