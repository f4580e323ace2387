/*
 * Shows a trial reward track on which a developer can move the progress and collect rewards. The
 * menu page pushes the screen, which on activation builds a progress from the configured bundles
 * and hands its rewards to the UI dictionary beside it. Advancing turns rewards from unavailable
 * to pending as the progress reaches them, and a row's widget turns a pending one into collected.
 * Status lives on the reward objects, so it is there that the screen and the rows meet.
 */
#include "game/devtools/programs/DebugProgramRewards.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/rewards/RewardParams.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace Brim {

using namespace Engine;

namespace {

// The page pushes and the screen removes itself by this name and stack, so both sides must use the
// same pair.
constexpr const char* kScreenName = "DebugProgramRewardsScreen";
constexpr const char* kStack = "overlay";  ///< Over whatever screen the menu was opened on.
constexpr size_t kTrackLength = 6;
// From the half way start, two presses reach the end of the track.
constexpr float kStep = 0.25f;

/// A track of the first bundles of the "rewards" entry, evenly spread along the programme, with its player half way.
class DebugProgramRewardsScreen final : public Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Type<DebugProgramRewardsScreen>& type) {
        type.Handler("OnAdvance", &DebugProgramRewardsScreen::OnAdvance)
            .Handler("OnClose", &DebugProgramRewardsScreen::OnClose);
    }

    void OnScreenActivated() override {
        // Each activation starts from a new progress, so what was collected on an earlier visit is
        // forgotten. OnAdvance relies on this having run.
        m_progress = Make<DebugProgramRewardAccountProgress>();
        const auto& bundles = RewardParams::Instance()->m_rewardDefinitions;
        // With no bundles the count is 0, the loop is skipped and nothing is divided by it.
        const size_t count = std::min(bundles.size(), kTrackLength);
        for (size_t index = 0; index < count; ++index) {
            const auto reward = Make<DebugProgramRewardAccountData>();
            reward->RewardDefinitionID = bundles[index].m_id;
            // Counting from one puts the last reward at the very end: four bundles open at 0.25,
            // 0.5, 0.75 and 1.
            reward->AvailableAtPercent = static_cast<float>(index + 1) / static_cast<float>(count);
            m_progress->Rewards.push_back(reward);
        }
        // Comes after the rewards are in the list, since Advance changes the status of those it
        // finds there. With six of them, the ones at 1/6, 2/6 and 3/6 become pending.
        m_progress->Advance(0.5f);
        Show();
    }

private:
    void Show() const {
        List rewards;
        for (const auto& reward : m_progress->Rewards) rewards.Add(reward);
        // The dictionary is used without a check, so the screen's object must carry one.
        GetComponent<KW::Frontend::UIDataDictionary>()->SetVariables(
            {{"rewards", rewards}, {"progress", m_progress->ProgressNormalized}});
    }

    void OnAdvance() {
        m_progress->Advance(kStep);
        Show();
    }

    void OnClose() { KW::Frontend::FEScreenManager::Instance()->RemoveScreen(kScreenName, kStack); }

    Ref<DebugProgramRewardAccountProgress> m_progress;
};
ENGINE_REGISTER(DebugProgramRewardsScreen);

/// Opens the developer view of a programme's reward track.
class DebugMenuProgramRewards final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuProgramRewards() : DebugMenuPage("Program Rewards") {}

private:
    void OnDebugGUI() override {
        if (KW::Shared::DebugMenu::Button("Open the reward track", "OpenRewardTrack"))
            KW::Frontend::FEScreenManager::Instance()->PushScreen(kScreenName, kStack);
    }
};
ENGINE_REGISTER(DebugMenuProgramRewards);

}  // namespace

// Progress stays between 0 and 1, so steps past the end add nothing. Only unavailable rewards
// change, which keeps collected ones from being offered again; a negative step would lower the
// progress but take no reward back.
void DebugProgramRewardAccountProgress::Advance(float by) {
    ProgressNormalized = std::clamp(ProgressNormalized + by, 0.0f, 1.0f);
    for (const auto& reward : Rewards) {
        if (reward->Status == DebugProgramRewardAccountData::CollectedStatus::Unavailable &&
            reward->AvailableAtPercent <= ProgressNormalized)
            reward->Status = DebugProgramRewardAccountData::CollectedStatus::Pending;
    }
}

ENGINE_REGISTER(DD_ProgramRewardWidget);

void DD_ProgramRewardWidget::Describe(Type<DD_ProgramRewardWidget>& type) {
    type.Base<UIDataDictionary>().Handler("Collect", &DD_ProgramRewardWidget::Collect);
}

// Binds the row to its reward. Data of another kind leaves m_reward null, and from then on
// UpdateStatus and Collect do nothing. The id is set before the bundle is looked up, so a reward
// whose bundle is not found still shows which one it is.
void DD_ProgramRewardWidget::OnInitItem(int, const Value& data) {
    m_reward = data.AsRef<DebugProgramRewardAccountData>();
    if (!m_reward) return Log::Error("Program reward is not a ProgramReward", this);
    SetVariable("reward_id", m_reward->RewardDefinitionID);
    const RewardsDefinition* bundle = RewardParams::Instance()->GetDefinition(m_reward->RewardDefinitionID);
    // A reward without items shows no status and no count, nor those of the reward that its row showed before.
    if (!bundle || bundle->m_items.empty()) {
        return SetVariables(
            {{"is_complete", false}, {"can_collect", false}, {"reward_count", 0}, {"rewards", Value()}});
    }
    // Writes back the status that the reward already has; the call is made for the two flags that
    // it sets for the UI.
    UpdateStatus(m_reward->Status);
    SetVariables({{"reward_count", static_cast<int>(bundle->m_items.size())}, {"rewards", Value::From(*bundle)}});
}

// Pending gives can_collect alone, collected gives is_complete alone, and unavailable gives
// neither. The status is stored on the reward as well as shown, so it outlasts the row's binding.
void DD_ProgramRewardWidget::UpdateStatus(CollectedStatus status) {
    if (!m_reward) return;
    m_reward->Status = status;
    SetVariables(
        {{"is_complete", status == CollectedStatus::Collected}, {"can_collect", status == CollectedStatus::Pending}});
}

// A second press finds the reward collected and does nothing. Collecting changes the status alone
// and grants no items.
void DD_ProgramRewardWidget::Collect() {
    if (m_reward && m_reward->Status == CollectedStatus::Pending) UpdateStatus(CollectedStatus::Collected);
}

}  // namespace Brim
