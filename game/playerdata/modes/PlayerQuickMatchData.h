#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/playerdata/modes/SagaMapData.h"

namespace Brim {

/// The quick match's map, played with the default lineup.
class QuickMatchSagaMapData : public SagaMapData {
public:
    Logic CreateCollectRewardNodeLogic(const RewardNode& node) const override;
    Logic CreateBuyCostNodeLogic(const SectionNode& node) const override;
    Logic CreateSetupMatchNodeLogic(const MatchNode& node) const override;
    int GetLineupPower() const override;
    eGameMode GameMode() const override { return eGameMode::QUICKMATCH; }
};

/// The player's quick-match map, which it asks the server to replace when it expires.
class PlayerQuickMatchData : public Engine::Object {
public:
    ENGINE_ENUM(eQuickMatchState, Updating, Complete, HasRewards, TaskFinished, TaskInProgress, InProgress);

    /// The server's grouping of the player's maps. Every quick-match request carries it.
    const std::string& BucketId() const { return m_bucketId; }
    const Engine::Ref<QuickMatchSagaMapData>& Map() const { return m_sagaMapData; }
    double ExpireTs() const { return m_expireTs; }
    bool HasExpireTime() const { return m_expireTs > 0; }
    /// The club that the map is played with: the player's own, unless the map names one.
    BrimStructure::eTeam PlayerTeam() const;

    /// A text key.
    std::string GetTitle() const;
    eQuickMatchState GetState() const;

    Engine::Event<> UpdatedEvents;

private:
    void OnCreated() override;
    void SetQuickMatchData(const std::string& json);
    Engine::Routine RefreshRoutine();

    std::string m_bucketId;
    Engine::Ref<QuickMatchSagaMapData> m_sagaMapData = Engine::Make<QuickMatchSagaMapData>();
    double m_expireTs = 0;
    BrimStructure::eTeam m_playerTeam = BrimStructure::eTeam::invalid;
};

}  // namespace Brim
