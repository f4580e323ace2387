/*
 * Reads the tiered league's settings and resolves what a tier pays. League prizes come from the
 * ranked table inside the tier, while a promotion prize is only an id here and is looked up in
 * RewardParams when asked for.
 */
#include "game/config/modes/TieredLeagueParams.h"

#include "game/config/rewards/RewardParams.h"

namespace Brim {

KW_REGISTER_PARAMS(TieredLeagueParams);

void TieredLeagueParams::RewardTier::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("promotion_reward_id", m_promotionRewardId);
    serialiser.Serialise("league_rewards", m_leagueRewards);
    serialiser.Serialise("program_rewards", m_programRewards);
}

const RewardsDefinition* TieredLeagueParams::RewardTier::GetLeagueRewardsDefinition(int rank, int score) const {
    const int earned = m_leagueRewards.GetRewardTier(rank, score, false);
    // A negative index means that the placement earned nothing. An empty table is ruled out as
    // well, since at() throws for an index outside it.
    if (earned < 0 || m_leagueRewards.m_tiers.empty()) return nullptr;
    return m_leagueRewards.m_tiers.at(earned).GetRewardsDefinition();
}

const RewardsDefinition* TieredLeagueParams::RewardTier::GetPromotionRewardsDefinition() const {
    return RewardParams::Instance()->GetDefinition(m_promotionRewardId);
}

void TieredLeagueParams::TieredLeagueSeasonRewardsDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("tiers", m_tiers);
    // Index is not part of the data but follows from the position, so the first tier has 0 and
    // GetRewardTier(2) returns the tier whose Index is 2.
    for (int i = 0; i < std::ssize(m_tiers); ++i) m_tiers[i].Index = i;
}

void TieredLeagueParams::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("max_fuel", m_maxFuel);
    serialiser.Serialise("hours_per_fuel", m_hoursPerFuel);
    serialiser.Serialise("allow_autowin", m_allowAutowin);
    serialiser.Serialise("season_rewards", m_seasonRewards);
    serialiser.Serialise("award_squad_points", m_awardSquadPoints);
}

}  // namespace Brim
