/*
 * Works out what a tier displays: the state of its rewards, its piece of the bar, its texts and
 * the milestone to advertise. PassReward::SetState has to run first, since GetState, IsCollectable
 * and GetMilestoneReward all read the state that it stores.
 */
#include "game/playerdata/passes/PassTier.h"

#include "framework/core/utils/StringUtils.h"
#include "framework/presentation/localisation/Localization.h"

namespace Brim {

using enum PassReward::eState;

namespace {

bool IsIn(const Engine::Ref<PassReward>& reward, PassReward::eState state) {
    return reward && reward->m_state == state;
}

}  // namespace

PassReward::PassReward(const RewardRoad& road, int index, bool isPremiumReward)
    : m_tier(road.GetRewards().at(index)), m_isPremiumReward(isPremiumReward), m_isLast(index == road.Count() - 1) {
    // The first tier has no predecessor, so its previous points stay empty and SetState never
    // leaves it Inactive.
    if (const auto* previous = road.GetReward(index - 1)) m_previousPoints = previous->m_points;
}

bool PassReward::CanShowMilestoneReward(bool isPremiumUser) const {
    return (!m_isPremiumReward || isPremiumUser) && m_tier.m_isMilestoneReward && HasRewardItem() &&
           m_state != Collected;
}

// With tiers at 100, 200 and 300 points, 150 points make the first Finished, the second Active and
// the third Inactive, as 150 is short of the 200 before it.
void PassReward::SetState(bool isCollected, int points) {
    if (isCollected)
        m_state = Collected;
    else if (points >= m_tier.m_points)
        m_state = Finished;
    else
        m_state = !m_previousPoints || points >= *m_previousPoints ? Active : Inactive;
}

void PassTier::SetProgressBar(float previousProgress, float nextProgress) {
    // A previous step at 0.75 fills 0.25 of this piece; once it is at 1 it fills 0.5, and a next
    // step at 0.3 brings the piece to 0.8. The first tier has no step before it, so that half is
    // always full.
    const float reaching = m_rewardIndex == 0 ? 0.5f : std::max(previousProgress - 0.5f, 0.0f);
    m_progress = reaching + std::clamp(nextProgress, 0.0f, 0.5f);
}

PassTier::eState PassTier::GetState() const {
    if (IsIn(m_premiumReward, Collected)) return Collected;
    return m_freeReward ? m_freeReward->m_state : Inactive;
}

bool PassTier::IsCollectable() const {
    return IsIn(m_freeReward, Finished) || (IsPremiumUser() && IsIn(m_premiumReward, Finished));
}

const RewardsDefinition* PassTier::GetMilestoneReward() const {
    // The premium reward is tried first, so it wins when both could be shown.
    for (const auto& reward : {m_premiumReward, m_freeReward})
        if (reward && reward->CanShowMilestoneReward(IsPremiumUser())) return &reward->GetReward();
    return nullptr;
}

// The tier must have at least one of the two rewards, or this dereferences an empty one.
bool PassTier::IsLast() const { return (m_premiumReward ? m_premiumReward : m_freeReward)->IsLast(); }

void PassTier::SetProgressToNextReward(int points, int currentTierPoints, int nextTierPoints) {
    const int step = nextTierPoints - currentTierPoints;
    // Equal bounds would divide by zero, so they count as a finished step. For 150 points between
    // 100 and 200 the result is 0.5; it isn't clamped.
    m_progressToNextReward = step == 0 ? 1 : static_cast<float>(points - currentTierPoints) / static_cast<float>(step);
}

void PassTier::SetProgressText(int points, int maxPoints) {
    namespace Localization = KW::Frontend::Localization;
    using KW::StringUtils::GetNiceNumber;
    m_progressText = points < maxPoints
                         ? Localization::Format("TEXT_X/Y", GetNiceNumber(points), GetNiceNumber(maxPoints))
                         : Localization::Get("TEXT_Max");
}

void PassTier::SetAsCollected() {
    if (IsPremiumUser() && m_premiumReward && m_premiumReward->HasRewardItem()) m_premiumReward->m_state = Collected;
    if (m_freeReward && m_freeReward->HasRewardItem()) m_freeReward->m_state = Collected;
    m_showCollect = false;
}

}  // namespace Brim
