/*
 * Turns a list of tiers and a points total into what a pass screen displays. The constructor gives
 * every tier its state and bar first, because the milestone, the collectable run and the texts are
 * all derived from those states. FindLast searches from the top down, so the highest match wins;
 * only FindMilestonePastIndex goes upwards.
 */
#include "game/playerdata/passes/RewardRoadPass.h"

#include "framework/core/ListExtensions.h"
#include "game/config/client/ClientTweakParams.h"

namespace Brim {

namespace {

/// -1 when no tier passes the test.
int FindLast(const RewardRoadPass::Tiers& tiers, auto test) {
    // std::invoke lets the test be a lambda, a member function such as IsCollectable or a data
    // member such as m_isLastMilestoneReward.
    int index = static_cast<int>(tiers.size()) - 1;
    while (index >= 0 && !std::invoke(test, *tiers[index])) --index;
    return index;
}

int FindLastIn(const RewardRoadPass::Tiers& tiers, PassTier::eState state) {
    return FindLast(tiers, [state](const PassTier& tier) { return tier.GetState() == state; });
}

}  // namespace

int RewardRoadPass::GetActiveTierIndex(const Tiers& tiers) {
    const int active = FindLastIn(tiers, PassTier::eState::Active);
    // Without tiers the size less one is -1, which is lifted to 0. The result is therefore no
    // proof that a tier exists there.
    return active >= 0 ? active : std::max(static_cast<int>(tiers.size()) - 1, 0);
}

int RewardRoadPass::GetOffscreenTierIndex(const Tiers& tiers, bool hasUncollectedReward) {
    const int active = GetActiveTierIndex(tiers);
    if (active == 0 || !hasUncollectedReward) return active;
    // With an offset of 3, active tier 5 gives 2 and active tier 1 gives -2.
    return active - ClientTweakParams::Instance()->m_programHubUncollectedRewardOffset;
}

RewardRoadPass::RewardRoadPass(Tiers tiers, const RewardRoad& road, int points) : m_tiers(std::move(tiers)) {
    for (const auto& tier : m_tiers) {
        tier->SetState(points);
        tier->SetProgressBar(road.GetNextProgress(tier->Index() - 1, points),
                             road.GetNextProgress(tier->Index(), points));
    }
    if (const int milestone = FindLast(m_tiers, &PassTier::IsShowMilestone); milestone >= 0)
        m_tiers[milestone]->m_isLastMilestoneReward = true;
    MarkCollectableRun();
    SetProgressTexts(points);
}

void RewardRoadPass::MarkCollectableRun() {
    const int top = FindLast(m_tiers, &PassTier::IsCollectable);
    if (top < 0) return;
    m_tiers[top]->SetShowAsCollectable();
    // The run ends at the first tier that isn't collectable. If tiers 1, 3 and 4 are collectable,
    // 4 shows the collect mark and both 3 and 4 are marked as multiple; 1 gets neither.
    for (int index = top - 1; index >= 0 && m_tiers[index]->IsCollectable(); --index) {
        m_tiers[index]->m_multipleRewardsToCollect = true;
        m_tiers[top]->m_multipleRewardsToCollect = true;
    }
}

void RewardRoadPass::SetProgressTexts(int points) {
    // With a reward waiting, or nothing left to work towards, the step counts as done.
    int from = points;
    // Equal bounds give a step of zero, which SetProgressToNextReward reads as 1, and points that
    // aren't below the maximum, which selects the "max" text.
    int to = points;
    const int active = FindLastIn(m_tiers, PassTier::eState::Active);
    if (active >= 0 && FindLastIn(m_tiers, PassTier::eState::Finished) < 0) {
        // Only a tier with a free reward is ever active, and the free road has no gaps.
        from = m_tiers[std::max(active - 1, 0)]->FreeReward()->GetRewardTier().m_points;
        // With tiers at 100 and 200, the first collected and 150 points, the bounds are 100 and
        // 200 and the progress is 0.5.
        to = m_tiers[active]->FreeReward()->GetRewardTier().m_points;
    }
    // The last tier has no next one and is left out. Writing index + 1 avoids size() - 1, which
    // would wrap round on an empty list.
    for (size_t index = 0; index + 1 < m_tiers.size(); ++index) {
        m_tiers[index]->SetProgressToNextReward(points, from, to);
        m_tiers[index]->SetProgressText(points, to);
    }
}

bool RewardRoadPass::HasUncollectedReward() const { return FindLast(m_tiers, &PassTier::IsCollectable) >= 0; }

Engine::Ref<PassTier> RewardRoadPass::FindMilestonePastIndex(int index) const {
    return KW::ListExtensions::FirstOrDefault(
        m_tiers, [index](const auto& tier) { return tier->Index() > index && tier->IsShowMilestone(); });
}

// Reads the mark made at construction, so the answer stays the same after SetAsCollected.
int RewardRoadPass::GetLastMilestoneIndex() const { return FindLast(m_tiers, &PassTier::m_isLastMilestoneReward); }

}  // namespace Brim
