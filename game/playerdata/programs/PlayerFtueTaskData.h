#pragma once

#include "engine/core/Event.h"
#include "framework/core/values/BitField.h"
#include "game/playerdata/passes/RewardRoadPass.h"

namespace Brim {

/// How far the player has come on the new players' pass. Its road is in TutorialParams, its tasks in AccountStats.
class PlayerFtueTaskData : public Engine::Object {
public:
    PlayerFtueTaskData();

    int Points() const { return m_points; }
    int GetMaxPoints() const;
    /// Until the player has outgrown the pass, or collected its last tier.
    bool ShowFtuePass() const;

    bool IsCollectedReward(int index) const { return m_collectedFreeRewardTiers.Get(index); }
    int GetUncollectedRewardCount() const;
    bool HasUncollectedReward() const { return GetUncollectedRewardCount() > 0; }
    // Null when there is none.
    const RewardRoad::RewardRoadTier* GetHighestCollectedRewardTier() const;
    const RewardRoad::RewardRoadTier* GetNextRewardTier() const;

    bool HasUncollectedTask() const;
    bool HasNewTasks() const;

    Engine::Ref<RewardRoadPass> GetRewardRoadPass() const;
    int GetOffscreenTierIndex(const RewardRoadPass::Tiers& tiers) const;

    Engine::Event<> m_onDataUpdated;

private:
    void SetFtueTaskData(const std::string& json);

    int m_points = 0;
    KW::BitField m_collectedFreeRewardTiers;
};

}  // namespace Brim
