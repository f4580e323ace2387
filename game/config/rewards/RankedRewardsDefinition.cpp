/*
 * Places a competitor in a table of prize tiers by rank or score, and supplies the tier's rewards
 * and rank text for the UI. Loading comes in two steps: all tiers are read, then each gets its
 * index and first rank from the tier before it. Tiers run from best to loosest, and both that step
 * and GetRewardTier depend on this order. Ranks count from 0 inside and from 1 in texts.
 */
#include "game/config/rewards/RankedRewardsDefinition.h"

#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/rewards/RewardParams.h"

namespace Brim {

namespace Localization = KW::Frontend::Localization;
using RewardTier = RankedRewardsDefinition::RewardTier;

void RewardTier::Serialise(KW::DictSerialiser& serialiser) {
    // The bundle's fields lie directly among the tier's own. When writing, an empty bundle is left
    // out, so a tier that only names a bundle stores just the name.
    if (serialiser.IsReading() || !m_rewards.m_items.empty()) m_rewards.Serialise(serialiser);
    serialiser.Serialise("rewards_id", m_rewardsId);
    serialiser.Serialise("type", m_type);
    // The type has to be handled before this, since it decides which threshold is read or written.
    if (m_type == eType::SCORE_THRESHOLD) serialiser.Serialise("score", m_score);
    if (m_type == eType::RANK_THRESHOLD) serialiser.Serialise("rank", m_rank);
}

void RewardTier::Init(const RankedRewardsDefinition& definition, int index) {
    Index = index;
    m_bestRank = 0;
    if (index == 0) return;
    const RewardTier& better = definition.m_tiers.at(index - 1);
    // Ranks begin just after the better tier's worst one: tiers ending at ranks 0, 9 and 99 begin
    // at 0, 1 and 10.
    m_bestRank = better.m_type == eType::RANK_THRESHOLD ? std::optional(better.m_rank + 1) : std::nullopt;
}

const RewardsDefinition* RewardTier::GetRewardsDefinition() const {
    // With neither items nor a name, the result is the tier's own empty bundle, not null.
    if (!m_rewards.m_items.empty() || m_rewardsId.empty()) return &m_rewards;
    return RewardParams::Instance()->GetDefinition(m_rewardsId);
}

bool RewardTier::IsReachedBy(int rank, int score) const {
    if (m_type == eType::RANK_THRESHOLD) return rank <= m_rank;
    // A score tier ignores the rank, and a rank tier the score.
    return m_type != eType::SCORE_THRESHOLD || score >= m_score;
}

void RewardTier::WriteRequirementsToDataDictionary(KW::Frontend::UIDataDictionary& dd) const {
    dd.SetVariable("type", m_type);
    dd.SetVariable("rank", m_rank);
    dd.SetVariable("score", m_score);
    if (m_type == eType::RANK_THRESHOLD) dd.SetVariable("rank_string", RankText());
}

void RewardTier::WriteToDataDictionary(KW::Frontend::UIDataDictionary& dd) const {
    WriteRequirementsToDataDictionary(dd);
    const RewardsDefinition* rewards = GetRewardsDefinition();
    // For an unknown bundle an empty value is set, so "rewards" is written either way.
    dd.SetVariable("rewards", rewards ? Engine::Value::From(*rewards) : Engine::Value());
}

std::string RewardTier::RankText() const {
    // A tier from rank 1 to 9 is given 2 and 10. A tier of one rank, or one whose beginning is
    // unknown, shows only its worst rank.
    if (m_bestRank && *m_bestRank < m_rank)
        return Localization::Format("TEXT_EventRank_X_to_Y", *m_bestRank + 1, m_rank + 1);
    return Localization::Format("TEXT_EventRank_X", m_rank + 1);
}

void RankedRewardsDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("tiers", m_tiers);
    // This needs every tier in place, since Init looks at the previous one.
    for (int i = 0; i < std::ssize(m_tiers); ++i) m_tiers[i].Init(*this, i);
}

int RankedRewardsDefinition::GetRewardTier(int rank, int score, bool zeroScoreInvalid) const {
    // This comes before the test for an empty table, so a refused zero score gives kNoTier even
    // there.
    if (score == 0 && zeroScoreInvalid) return kNoTier;
    if (m_tiers.empty()) return 0;

    int best = kNoTier;
    // Climbs from the loosest tier and stops at the first one missed, so no better tier beyond it
    // is tried. With ranks 0, 9 and 99, rank 5 reaches index 1 and rank 150 gives kNoTier.
    for (int i = static_cast<int>(m_tiers.size()) - 1; i >= 0 && m_tiers[i].IsReachedBy(rank, score); --i) best = i;
    return best;
}

RewardsDefinition::Item RankedRewardsDefinition::GetTopReward() const {
    const std::vector<RewardsDefinition::Item> items = GetTopRewards();
    return items.empty() ? RewardsDefinition::Item() : items.front();
}

std::vector<RewardsDefinition::Item> RankedRewardsDefinition::GetTopRewards() const {
    // An empty table and an unknown bundle name both end in an empty list.
    const RewardsDefinition* rewards = m_tiers.empty() ? nullptr : m_tiers.front().GetRewardsDefinition();
    return rewards ? rewards->m_items : std::vector<RewardsDefinition::Item>();
}

}  // namespace Brim
