/*
 * Plays the player's progress through an event's reward tiers as a routine that writes
 * interpolated values to the data dictionary frame by frame. Init stores the event's id and starts
 * the routine if the widget is active; otherwise OnEnable starts it later. The routine uses up the
 * id, records the score as seen and then moves from the old rank and score to the new ones. At
 * each step it works out the tier again and asks NextTier for the goal and the progress towards
 * it. Tier 0 is the best, so climbing means a falling index.
 */
#include "game/ui/modes/events/EventRewardProgressWidget.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/LeagueData.h"

namespace Brim {

using namespace Engine;
using Tier = RankedRewardsDefinition::RewardTier;

namespace {

constexpr int kNoTier = RankedRewardsDefinition::kNoTier;

// Works in both directions, as ranks improve downwards: from 100 to 50, a rank of 75 gives (75 -
// 100) / (50 - 100) = 0.5. Equal ends give 0 instead of a division by zero.
float Fraction(float value, float from, float to) {
    return from == to ? 0.0f : std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}

/// The tier that the player is climbing towards from `tier`, and how far along the way the values are.
std::pair<const Tier*, float> NextTier(const std::vector<Tier>& tiers, int tier, float rank, float score) {
    // Nothing lies above the best tier, so it is shown as its own goal, with a full bar. The list
    // must not be empty, here or below.
    if (tier == 0) return {&tiers.front(), 1.0f};
    if (tier == kNoTier) {
        const Tier& last = tiers.back();
        if (last.m_type == Tier::eType::SCORE_THRESHOLD)
            return {&last, last.m_score == 0 ? 0.0f : std::clamp(score / static_cast<float>(last.m_score), 0.0f, 1.0f)};
        // Below the last tier there is no lower bound to measure from, so twice its rank is taken:
        // for a last rank of 100, rank 200 or worse gives 0 and rank 150 gives 0.5.
        const auto worst = static_cast<float>(last.m_rank);
        return {&last, Fraction(rank, 2 * worst, worst)};
    }
    const Tier& shown = tiers[tier - 1];
    const Tier& current = tiers[tier];
    if (shown.m_type == Tier::eType::SCORE_THRESHOLD) {
        const int lower = current.m_type == Tier::eType::SCORE_THRESHOLD ? current.m_score : 2 * shown.m_score;
        return {&shown, Fraction(score, static_cast<float>(lower), static_cast<float>(shown.m_score))};
    }
    // The way runs from the current tier's rank to that of the next better one. If the current
    // tier is not set by rank, twice the better tier's rank stands in as the start.
    const int lower = current.m_type == Tier::eType::RANK_THRESHOLD ? current.m_rank : 2 * shown.m_rank;
    return {&shown, Fraction(rank, static_cast<float>(lower), static_cast<float>(shown.m_rank))};
}

}  // namespace

ENGINE_REGISTER(EventRewardProgressWidget);

void EventRewardProgressWidget::Describe(Type<EventRewardProgressWidget>& type) {
    type.Field("m_animationDelay", &EventRewardProgressWidget::m_animationDelay);
}

// The old routine is stopped even when the widget is hidden; the id then waits for OnEnable.
void EventRewardProgressWidget::Init(const std::string& eventId) {
    m_eventId = eventId;
    m_animation.Stop();
    if (GetSceneObject()->ActiveInHierarchy()) m_animation = StartRoutine(Animate());
}

// Positive for a climb and negative for a fall: with five tiers, going from none to index 2 gives
// 5 - 2 = 3.
int EventRewardProgressWidget::GetRewardTierDelta(int start, int target, int numTiers) {
    return (start < 0 ? numTiers : start) - (target < 0 ? numTiers : target);
}

void EventRewardProgressWidget::OnEnable() {
    if (m_eventId.empty()) return;
    m_animation.Stop();
    m_animation = StartRoutine(Animate());
}

Routine EventRewardProgressWidget::Animate() {
    const auto league = m_eventId.empty() ? nullptr : PlayerData::GetLeagueData(m_eventId);
    // The id is used up before any early return, so showing the widget again plays nothing until
    // Init sets another.
    m_eventId.clear();
    if (!league || !league->PlayerScore()) co_return;
    // A copy that lives as long as the routine: `tiers` and the tier pointers from NextTier point
    // into it across the waits.
    const RankedRewardsDefinition rewards = league->Definition().m_rewards;
    const auto& tiers = rewards.m_tiers;
    // NextTier needs at least one tier. Leaving here also means that the score is not recorded as
    // seen.
    if (tiers.empty()) co_return;
    const int numTiers = static_cast<int>(tiers.size());
    const auto target = std::pair(static_cast<float>(league->PlayerScore()->m_rank),
                                  static_cast<float>(league->PlayerScore()->m_score));
    const auto start = std::pair(static_cast<float>(league->LastSeenRank), static_cast<float>(league->LastSeenScore));
    // Called after the start values are copied, so the climb keeps its starting point. As it comes
    // before the first wait, a climb that is cut short still counts as seen.
    league->RecordScoreSeen();
    const int fromTier = rewards.GetRewardTier(static_cast<int>(start.first), static_cast<int>(start.second), true);
    const int targetTier = rewards.GetRewardTier(static_cast<int>(target.first), static_cast<int>(target.second), true);
    const int delta = GetRewardTierDelta(fromTier, targetTier, numTiers);
    // The more tiers are climbed, the longer it takes: none gives 0.4 a second, or 2.5 seconds in
    // all, and one gives 0.2, or 5 seconds. From two on the lower limit of 0.15 holds, just under
    // 7 seconds.
    const float speed = std::clamp(1.0f / ((static_cast<float>(std::max(delta, 0)) + 1) * 2.5f), 0.15f, 0.5f);
    const auto count = [numTiers](int tier) { return tier < 0 ? numTiers : tier; };
    // A fall shows its end at once: only a climb is played out.
    float t = count(targetTier) > count(fromTier) ? 1.0f : 0.0f;
    int current = fromTier;
    bool isFirstStep = true;
    const auto dd = GetComponent<KW::Frontend::UIDataDictionary>();
    while (true) {
        const float c = std::clamp(t, 0.0f, 1.0f);
        const float rank = start.first + (target.first - start.first) * c;
        const float score = start.second + (target.second - start.second) * c;
        const int tier = rewards.GetRewardTier(static_cast<int>(rank), static_cast<int>(score), true);
        auto [shown, progress] = NextTier(tiers, tier, rank, score);
        // Without a whole point the bar stays empty, even where the rank alone would fill part of
        // it.
        if (static_cast<int>(score) == 0) progress = 0;
        const RewardsDefinition* next = shown->GetRewardsDefinition();
        // Places are paid only for points: a player who stands inside the tier shown has yet to score to claim it.
        const bool needsScore = tier == kNoTier && static_cast<int>(score) == 0 &&
                                shown->m_type == Tier::eType::RANK_THRESHOLD && static_cast<int>(rank) <= shown->m_rank;
        // Tiers and ranks count from 0 in the data and from 1 on screen. Having no tier among five
        // is written as tier 6.
        dd->SetVariables({{"needs_score", needsScore},
                          {"reward_tier", count(tier) + 1},
                          {"is_top_tier", tier == 0},
                          {"tier_type", shown->m_type},
                          {"target_score", shown->m_score},
                          {"target_rank", shown->m_rank + 1},
                          {"progress", progress},
                          {"score", RoundToInt(score)},
                          {"rank", RoundToInt(rank) + 1},
                          {"tier_state", tier == kNoTier ? "NoReward"
                                         : tier == 0     ? "TopReward"
                                                         : "HasReward"}});
        // Only the first item of the goal's reward is passed on; a tier without items leaves
        // `next_reward` as it was.
        if (next && !next->m_items.empty()) {
            RewardsDefinition first;
            first.m_items.push_back(next->m_items.front());
            dd->SetVariable("next_reward", Value::From(first));
        }

        const auto screens = KW::Frontend::FEScreenManager::Instance();
        bool waited = false;
        // The starting values are already written, so they are in place while a transition or the
        // loading screen holds the climb back.
        while (screens && (screens->IsTransitioning() || screens->IsScreenOnStack("LoadingScreen"))) {
            waited = true;
            co_await NextFrame();
        }
        if (waited) co_await WaitSeconds(0.5f);
        if (std::exchange(isFirstStep, false) && m_animationDelay > 0) co_await WaitSeconds(m_animationDelay);

        if (tier != current) {
            dd->SetVariable("last_reward_tier", count(current) + 1);
            // A graph beside the widget, where there is one, celebrates the step.
            if (const auto fsm = GetComponent<StateMachine>()) fsm->SendEvent("ON_TIER_UP");
        }
        current = tier;
        // Read before `t` moves on, so the pass with `t` at exactly 1 is written in full before
        // the routine ends. A fall starts at 1 and makes just that one pass.
        const bool finished = t >= 1;
        t = std::min(1.0f, t + Time::DeltaTime() * speed);
        co_await NextFrame();
        if (finished) co_return;
    }
}

}  // namespace Brim
