#pragma once

#include "game/config/rewards/RewardsDefinition.h"

namespace KW {
class BitField;
}

namespace Brim {

/// Tiers of rewards, each reached at more points than the one before.
class RewardRoad {
public:
    struct RewardRoadTier {
        void Serialise(KW::DictSerialiser& s);
        bool HasRewardItem() const { return !m_reward.m_items.empty(); }
        /// How far the points have come from this tier to the next, from 0 to 1.
        float GetNextProgress(const RewardRoadTier& nextTier, int points) const;

        int Index = 0;
        RewardsDefinition m_reward;
        int m_points = 0;
        std::string m_backgroundImage;
        std::string m_gradientOverlayColor;  ///< Hex digits.
        bool m_isMilestoneReward = false;
    };

    void Serialise(KW::DictSerialiser& s, std::string_view key);

    int Count() const { return static_cast<int>(m_tiers.size()); }
    const std::vector<RewardRoadTier>& GetRewards() const { return m_tiers; }
    int GetMaxPoints() const { return m_tiers.empty() ? 0 : m_tiers.back().m_points; }
    // Null or empty off the road.
    const RewardRoadTier* GetReward(int index) const;
    std::string GetBackgroundImage(int tierIndex) const;
    std::string GetGradientOverlayColor(int tierIndex) const;
    /// From the tier at `index` to the next; 0 when there is none.
    float GetNextProgress(int index, int points) const;

    // For a player who has collected these tiers.
    /// The tiers that are reached, hold something and are not collected.
    int CountUncollected(const KW::BitField& collected, int points) const;
    const RewardRoadTier* GetHighestCollected(const KW::BitField& collected) const;
    /// The first tier after that one which holds something, reached or not.
    const RewardRoadTier* GetNextToCollect(const KW::BitField& collected) const;

private:
    std::vector<RewardRoadTier> m_tiers;
};

}  // namespace Brim
