#pragma once

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/rewards/RankedRewardsDefinition.h"

namespace Brim {

/// The tiered league's fuel, and what each tier pays at the end of a season.
class TieredLeagueParams : public KW::GameParams<TieredLeagueParams> {
public:
    struct TieredLeagueSeasonRewardsDefinition {
        struct RewardTier {
            void Serialise(KW::DictSerialiser& serialiser);

            /// Null when the placement earns nothing. `rank` counts from 0.
            const RewardsDefinition* GetLeagueRewardsDefinition(int rank, int score) const;
            /// For promotion out of this tier; null when it names no bundle.
            const RewardsDefinition* GetPromotionRewardsDefinition() const;

            int Index = 0;
            std::string m_promotionRewardId;
            RankedRewardsDefinition m_leagueRewards;
            /// What the season's program adds for each placement.
            RankedRewardsDefinition m_programRewards;
        };

        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_id;
        std::vector<RewardTier> m_tiers;
    };

    using RewardTier = TieredLeagueSeasonRewardsDefinition::RewardTier;

    TieredLeagueParams() : GameParams("tieredleague") {}

    void Serialise(KW::DictSerialiser& serialiser) override;

    /// Throws for a tier that the entry lacks.
    const RewardTier& GetRewardTier(int tier) const { return m_seasonRewards.m_tiers.at(tier); }

    int m_maxFuel = 5;
    float m_hoursPerFuel = 4;
    bool m_allowAutowin = true;
    TieredLeagueSeasonRewardsDefinition m_seasonRewards;
    bool m_awardSquadPoints = true;
};

}  // namespace Brim
