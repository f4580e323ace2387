#pragma once

#include <optional>

#include "game/config/rewards/RewardsDefinition.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// The prizes of a competition, in tiers from the best placement to the loosest.
struct RankedRewardsDefinition {
    class RewardTier {
    public:
        ENGINE_ENUM(eType, RANK_THRESHOLD, SCORE_THRESHOLD);

        void Serialise(KW::DictSerialiser& serialiser);
        /// Tells the tier where it stands in its table.
        void Init(const RankedRewardsDefinition& definition, int index);

        /// Its own bundle, unless that is empty and it names one. Null for a name that no bundle has.
        const RewardsDefinition* GetRewardsDefinition() const;
        bool IsReachedBy(int rank, int score) const;

        /// Sets "type", "rank", "score" and, for a tier of ranks, "rank_string".
        void WriteRequirementsToDataDictionary(KW::Frontend::UIDataDictionary& dd) const;
        /// Those and "rewards".
        void WriteToDataDictionary(KW::Frontend::UIDataDictionary& dd) const;

        int Index = 0;
        eType m_type = eType::RANK_THRESHOLD;
        int m_rank = 0;   ///< The worst rank that reaches the tier, counted from 0.
        int m_score = 0;  ///< The lowest score that does.
        std::string m_rewardsId;
        RewardsDefinition m_rewards;

    private:
        std::string RankText() const;

        std::optional<int> m_bestRank = 0;  ///< Where the tier's ranks begin; unknown after a tier of scores.
    };

    static constexpr int kNoTier = -1;

    void Serialise(KW::DictSerialiser& serialiser);

    /// The index of the best tier reached, or kNoTier. `rank` counts from 0. A table without tiers answers 0.
    int GetRewardTier(int rank, int score, bool zeroScoreInvalid) const;
    /// The first of the best tier's items; an invalid item when there is none.
    RewardsDefinition::Item GetTopReward() const;
    std::vector<RewardsDefinition::Item> GetTopRewards() const;

    std::string m_id;
    std::vector<RewardTier> m_tiers;
};

}  // namespace Brim
