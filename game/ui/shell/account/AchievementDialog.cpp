/*
 * Publishes the account's achievements to a data dictionary for display and lets the player
 * collect the completed ones. Refresh is the centre: it takes the list from GetAchievements, sorts
 * it and writes it out with its flags, and it runs on activation, on a tab change and on each
 * achievement update. Every row gets its achievement through OnInitItem and copies the values into
 * a dictionary of its own. Collect submits a request, whose reply goes to the static
 * AchievementCollected; that looks the dialog up again and either refreshes it or plays the
 * tutorial's closing animation. The choice rests on m_tutorialAchievementsActive, which holds the
 * answer from the latest GetAchievements call.
 */
#include "game/ui/shell/account/AchievementDialog.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/analytics/AeoEvents.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/programs/AchievementParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/playerdata/stats/CollectRequests.h"
#include "game/ui/shell/dialogs/BusyDialog.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;

namespace {

bool IsTutorialGoal(const Achievement& achievement) {
    return AchievementParams::Instance()->IsTutorialGoal(achievement.GetAchievementType());
}

/// One achievement of the list: its progress towards the current target, and the button that collects it.
class AchievementItem final : public Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Type<AchievementItem>& type) { type.Handler("Collect", &AchievementItem::Collect); }

    void OnInitItem(int, const Value& data) override {
        m_achievement = data.To<Ref<SimpleTargetAchievement>>();
        m_dd = GetComponent<UIDataDictionary>();
        Refresh();
    }

    /// An inactive achievement keeps the progress that its row showed last.
    void Refresh() const {
        if (!m_achievement || !m_dd) return;
        const SimpleTargetAchievement& achievement = *m_achievement;
        UIDataDictionary& dd = *m_dd;
        dd.SetVariables({{"is_active", achievement.IsActive()},
                         {"name", achievement.GetName()},
                         {"description", achievement.GetDescription()},
                         {"image", achievement.GetImage()},
                         {"id", EnumName(achievement.GetAchievementType())},
                         {"is_complete", achievement.IsComplete()}});
        if (!achievement.IsActive()) return;
        const auto& targets = achievement.GetTargets();
        const int level = achievement.Level();
        // The level serves as an index into the targets. With three targets, levels 0 to 2 have
        // rewards; level 3 or a negative level gives an empty definition, so the reward count is 0
        // and nothing is read out of range.
        const bool hasTier = level >= 0 && level < static_cast<int>(targets.size());
        const RewardsDefinition rewards = hasTier ? targets[level].m_rewards : RewardsDefinition();
        // Progress past the target is capped for the bar: 1.4 goes out as 1.0. There is no lower
        // bound here.
        dd.SetVariables({{"progress_string", achievement.GetProgressAsString()},
                         {"progress_float", std::min(achievement.GetNormalisedProgress(), 1.0f)},
                         {"current_target", achievement.GetTarget()},
                         {"level", level},
                         {"total_number_of_targets", static_cast<int>(targets.size())},
                         {"player_reward_count", static_cast<int>(rewards.m_items.size())},
                         {"player_rewards", Value::From(rewards)},
                         {"num_available_to_collect", achievement.GetQueueOfCompleted()}});
    }

private:
    void Collect() {
        if (!m_achievement || !m_achievement->IsComplete()) return;
        // Only the row's dictionary changes, so the row stops showing as complete at once. The
        // achievement itself is untouched, and the row's next Refresh writes its own answer back.
        if (m_dd) m_dd->SetVariable("is_complete", false);
        const bool isTutorial = !AchievementParams::Instance()->m_tutorialAchievements.empty();
        const eAchievementType type = m_achievement->GetAchievementType();
        // The callback captures the type by value and calls a static function, so it reads none of
        // the row's members, which OnInitItem may have replaced before the reply.
        Make<CollectAchievementLogic>(type, isTutorial)->Submit({this, [type](auto&&) { AchievementCollected(type); }});
        BusyDialog::Show("TEXT_Busy", true, false);
    }

    /// The row may show another achievement by now, as the list is sorted again after each collection. The tier is
    /// the one that the reply has left.
    static void AchievementCollected(eAchievementType type) {
        // Looked up afresh by type. A missing achievement is logged as tier 0, the same number as
        // one at level 0.
        const auto achievement = PlayerData::GetAccountStats()->GetAchievement(type);
        const int tier = achievement ? achievement->Level() : 0;
        KW::CoreAnalytics::Log("achievement_collect", {{"achievement_id", EnumName(type)}, {"tier", tier}});
        // The analytics event is logged before this check, so a collection counts even when the
        // dialog is no longer found.
        const auto dialog = AchievementDialog::Find();
        if (!dialog) return;
        // Compares the flag kept from the last GetAchievements with the current answer: true then
        // and false now means that the tutorial's goals have just ended. This must come before
        // Refresh, which overwrites the flag.
        const bool tutorialJustEnded =
            dialog->HadTutorialAchievementsActive() && !AchievementParams::Instance()->TutorialAchievementsActive();
        // The animation branch leaves the list and the flag as they are until a later Refresh.
        tutorialJustEnded ? dialog->PlayAnimation() : dialog->Refresh();
    }

    Handle<UIDataDictionary> m_dd;
    Ref<SimpleTargetAchievement> m_achievement;
};
ENGINE_REGISTER(AchievementItem);

}  // namespace

ENGINE_REGISTER(AchievementDialog);

void AchievementDialog::Describe(Type<AchievementDialog>& type) {
    type.Field("m_tutorialCompletedAnimation", &AchievementDialog::m_tutorialCompletedAnimation)
        .Handler("SetTab", &AchievementDialog::SetTab);
}

Handle<AchievementDialog> AchievementDialog::Find() {
    return KW::Frontend::FEScreenManager::Instance()->GetComponentOnScreen<AchievementDialog>("AchievementDialog",
                                                                                              false);
}

void AchievementDialog::OnScreenActivated() {
    m_dd = GetComponent<UIDataDictionary>();
    m_dd->SetVariable("periodic_achievements_unlocked_in_params",
                      ClientTweakParams::Instance()->m_periodicTasksUnlocked);
    const auto stats = PlayerData::GetAccountStats();
    // Removing first keeps a single subscription if the screen is activated twice without being
    // disabled; otherwise one update would refresh the list twice.
    stats->m_onAchievementUpdated.Remove(this, &AchievementDialog::OnAchievementsUpdated);
    stats->m_onAchievementUpdated.Add(this, &AchievementDialog::OnAchievementsUpdated);
    m_tab = eTabs::Achievements;
    if (const auto aeo = AeoEvents::Instance()) aeo->OnAchievementTabOpened();
    Refresh();
}

void AchievementDialog::OnScreenDisabled() {
    // The player data may already be gone when the screen is disabled, and the stats are reached
    // only if it still exists.
    if (PlayerData::Instance())
        PlayerData::GetAccountStats()->m_onAchievementUpdated.Remove(this, &AchievementDialog::OnAchievementsUpdated);
}

bool AchievementDialog::TutorialAchievementAvailable(const Achievement& achievement) {
    return achievement.IsComplete() && IsTutorialGoal(achievement);
}

// Besides returning the list, this renews the tutorial flag that AchievementCollected compares
// against, and publishes it. The result is in the account's order; Refresh sorts it.
std::vector<Ref<SimpleTargetAchievement>> AchievementDialog::GetAchievements() {
    m_tutorialAchievementsActive = AchievementParams::Instance()->TutorialAchievementsActive();
    if (m_dd) m_dd->SetVariable("has_tutorial_achievements", m_tutorialAchievementsActive);
    // A copy, so that filtering here and sorting in Refresh leave the account's own list alone.
    // The achievements themselves are shared.
    std::vector<Ref<SimpleTargetAchievement>> achievements = PlayerData::GetAccountStats()->Achievements();
    if (m_tutorialAchievementsActive)
        std::erase_if(achievements,
                      [](const Ref<SimpleTargetAchievement>& achievement) { return !IsTutorialGoal(*achievement); });
    return achievements;
}

void AchievementDialog::Refresh() {
    // The dictionary is set on activation; before that there is nothing to write to.
    if (!m_dd) return;
    m_dd->SetVariable("state", "BUSY");
    std::vector<Ref<SimpleTargetAchievement>> achievements = GetAchievements();
    // Three stable passes, the least important key first.
    std::ranges::stable_sort(achievements, std::greater{}, &Achievement::Level);
    // With std::greater, true sorts before false. Take A (active, incomplete, level 5), B (active,
    // complete, level 1) and C (inactive, complete, level 9): the level pass gives C A B, this one
    // C B A, and the last B A C.
    std::ranges::stable_sort(achievements, std::greater{}, &Achievement::IsComplete);
    std::ranges::stable_sort(achievements, std::greater{}, &Achievement::IsActive);

    const auto& all = PlayerData::GetAccountStats()->Achievements();
    // Searches the account's full list, so the result does not depend on the filter in
    // GetAchievements.
    const bool tutorialAvailable = std::ranges::any_of(all, [](const Ref<SimpleTargetAchievement>& achievement) {
        return TutorialAchievementAvailable(*achievement);
    });
    m_dd->SetVariables({{"achievements", achievements},
                        {"tab", m_tab},
                        {"has_achievements", !achievements.empty()},
                        {"achievement_available", PlayerData::GetAccountStats()->HasAchievementToCollect()},
                        {"tutorial_achievements_available", tutorialAvailable},
                        {"has_daily_tasks", false},
                        {"has_weekly_tasks", false},
                        {"daily_tasks_available", false},
                        {"weekly_tasks_available", false},
                        {"daily_tasks_time_remaining", 0},
                        {"weekly_tasks_time_remaining", 0}});
    // Set last, so whatever is bound to "state" sees READY only once all the values of this pass
    // are in place.
    m_dd->SetVariable("state", "READY");
}

void AchievementDialog::SetTab(eTabs tab) {
    m_tab = tab;
    Refresh();
}

void AchievementDialog::PlayAnimation() {
    if (m_tutorialCompletedAnimation) m_tutorialCompletedAnimation->SendEvent("ON_ANIMATION_START");
}

}  // namespace Brim
