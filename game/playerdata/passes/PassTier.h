#pragma once

#include "engine/core/Math.h"
#include "game/config/programs/RewardRoad.h"

namespace Brim {

/// One tier of one road, as a pass shows it. It keeps a copy of the tier, so new game data leaves it whole.
class PassReward : public Engine::Object {
public:
    /// Active is the one being worked towards; Finished is reached, but not collected.
    ENGINE_ENUM(eState, Inactive, Active, Finished, Collected);

    PassReward(const RewardRoad& road, int index, bool isPremiumReward);

    int RewardIndex() const { return m_tier.Index; }
    const RewardRoad::RewardRoadTier& GetRewardTier() const { return m_tier; }
    const RewardsDefinition& GetReward() const { return m_tier.m_reward; }
    bool HasRewardItem() const { return m_tier.HasRewardItem(); }
    bool IsPremiumReward() const { return m_isPremiumReward; }
    bool IsLast() const { return m_isLast; }
    bool CanShowMilestoneReward(bool isPremiumUser) const;
    void SetState(bool isCollected, int points);

    std::string BackgroundImage;
    std::optional<Engine::Color> GradientOverlayColor;
    eState m_state = eState::Inactive;

private:
    RewardRoad::RewardRoadTier m_tier;
    std::optional<int> m_previousPoints;
    bool m_isPremiumReward;
    bool m_isLast;
};

/// One index of a pass: the free and the premium reward there, and its piece of the progress bar.
class PassTier : public Engine::Object {
public:
    using eState = PassReward::eState;

    virtual bool IsPremiumUser() const = 0;
    virtual bool HasBeenCollected() const = 0;
    virtual void SetState(int points) = 0;
    /// The piece shows the second half of the step that reaches the tier, and the first half of the one that leaves it.
    virtual void SetProgressBar(float previousProgress, float nextProgress);

    int Index() const { return m_rewardIndex; }
    /// The tiers of the whole pass.
    int RewardCount() const { return m_rewardCount; }
    // Empty where that road has ended.
    const Engine::Ref<PassReward>& FreeReward() const { return m_freeReward; }
    const Engine::Ref<PassReward>& PremiumReward() const { return m_premiumReward; }
    bool HasFreeReward() const { return bool(m_freeReward); }
    bool HasPremiumReward() const { return bool(m_premiumReward); }

    /// That of the free reward, unless the premium one is collected.
    eState GetState() const;
    bool IsCollectable() const;
    /// What to advertise; null when there is nothing.
    const RewardsDefinition* GetMilestoneReward() const;
    bool IsShowMilestone() const { return GetMilestoneReward() != nullptr; }
    bool IsLast() const;

    void SetProgressToNextReward(int points, int currentTierPoints, int nextTierPoints);
    void SetProgressText(int points, int maxPoints);
    /// For the screen, ahead of the server.
    void SetAsCollected();
    void SetShowAsCollectable() { m_showCollect = true; }
    void SetShowProgress(bool show) { m_showProgress = show; }

    float m_progress = 0;
    bool m_showProgress = false;
    bool m_showCollect = false;
    std::string m_progressText;
    float m_progressToNextReward = 0;
    bool m_isLastMilestoneReward = false;
    bool m_multipleRewardsToCollect = false;

protected:
    PassTier(int index, int rewardCount) : m_rewardIndex(index), m_rewardCount(rewardCount) {}

    Engine::Ref<PassReward> m_freeReward;
    Engine::Ref<PassReward> m_premiumReward;

private:
    int m_rewardIndex;
    int m_rewardCount;
};

}  // namespace Brim
