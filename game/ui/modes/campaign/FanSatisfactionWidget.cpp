// The fans' gauge of the campaign: how happy they are at this difficulty, and the step up a rung that they ask for.

#include <cmath>

#include "engine/core/Type.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/modes/CampaignParams.h"
#include "game/config/rewards/RewardParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/LevelUpCampaignLogic.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

// Refresh picks one of these and the handlers act on it: Max blocks the level-up page,
// LevelUpRecommended goes straight to the request, LevelUpCaution asks first, and Active makes
// OnLevelUp do nothing.
ENGINE_ENUM(eState, LevelUpRecommended, LevelUpCaution, Max, Active);

/// Where `value` lies from `from` to `to`, within 0 to 1; 0 when they are the same.
float InverseLerp(float from, float to, float value) {
    // Equal ends are caught before the division, which would otherwise be by zero.
    return from == to ? 0.0f : std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}

class FanSatisfactionWidget final : public Component, public IScreenActivatedHandler, public IFocusHandler {
public:
    static void Describe(Type<FanSatisfactionWidget>& type) {
        type.Handler("OnOpenLevelUp", &FanSatisfactionWidget::OnOpenLevelUp)
            .Handler("OnLevelUp", &FanSatisfactionWidget::OnLevelUp);
    }

    void OnScreenActivated() override { Refresh(); }
    void OnFocus(bool initial) override {
        // The first focus is skipped because OnScreenActivated does the drawing on opening; later
        // ones redraw the gauge when the player comes back to it. The widget does not listen to
        // campaign updates.
        if (!initial) Refresh();
    }

private:
    void Refresh() {
        const auto& ladder = CampaignParams::Instance()->m_difficulties;
        if (ladder.empty()) return;
        const auto campaign = PlayerData::GetCampaignData();
        const int count = static_cast<int>(ladder.size());
        const int difficulty = campaign->Difficulty();
        // Only the clamped level may index the ladder; the raw difficulty is kept for the test
        // against the top rung.
        const int level = std::clamp(difficulty, 0, count - 1);
        const CampaignParams::Difficulty& rung = ladder[level];
        const float score = static_cast<float>(campaign->ScoreDelta());
        // The lowest 0.3 of the gauge is for scores below 1, the rest for progress to the target.
        // With a level-down delta of 5, a score of -5 is halfway from -10 to 0 and gives 0.15.
        // With a target of 10, a score of 5 gives 0.35 + 0.3 = 0.65, and 10 fills it.
        float fill = score < 1 ? InverseLerp(-2.0f * rung.m_levelDownScoreDelta, 0, score) * 0.3f
                               : score / static_cast<float>(rung.m_targetScoreDelta) * 0.7f + 0.3f;
        fill = std::clamp(fill, 0.0f, 1.0f);
        m_teamPower = PlayerData::GetTeamData()->GetLineupPower("default");
        // Tested first, so the top rung never offers a step up, however high the score.
        if (difficulty >= count - 1) {
            m_state = eState::Max;
        } else if (score >= rung.m_targetScoreDelta) {
            m_state = m_teamPower < rung.m_recommendedTeamPower ? eState::LevelUpCaution : eState::LevelUpRecommended;
        } else {
            m_state = eState::Active;
        }
        // The top rung has no step to reward, so rewards is published as null there.
        const RewardsDefinition* rewards =
            m_state == eState::Max ? nullptr : RewardParams::Instance()->GetDefinition(rung.m_levelUpRewardsId);
        // On the top rung this is that same rung, which keeps the index within the ladder.
        const CampaignParams::Difficulty& next = ladder[std::min(level + 1, count - 1)];
        m_recommendedTeamPower = next.m_recommendedTeamPower;
        // Happiness is a whole step from 0 to 4: a fill of 0.65 gives 2.86 and so 2, and the
        // factor 4.4 lets 4 begin near 0.91 instead of only at a full gauge.
        GetComponent<UIDataDictionary>()->SetVariables({{"happiness", static_cast<int>(std::floor(fill * 4.4f))},
                                                        {"level", level},
                                                        {"progress", fill},
                                                        {"state", m_state},
                                                        {"rewards", rewards ? Value::From(*rewards) : Value()},
                                                        {"opponent_players", next.m_opponentProgression},
                                                        {"recommended_team_power", m_recommendedTeamPower}});
    }

    void OnOpenLevelUp() {
        if (m_state == eState::Max) return MessageDialog::Show("TEXT_FanMaxDifficultyReached", "TEXT_OK");
        FEFlowController::Instance()->SendFlowEvent("ON_FAN_LEVEL_UP");
    }

    // Relies on the state and powers of the last Refresh, the same ones the screen is showing.
    void OnLevelUp() {
        if (m_state == eState::LevelUpRecommended) return Confirm();
        if (m_state != eState::LevelUpCaution) return;
        const std::string message =
            Localization::Format("TEXT_ConfirmCampaignLevelUp", KW::StringUtils::GetNiceNumber(m_recommendedTeamPower),
                                 KW::StringUtils::GetNiceNumber(m_teamPower));
        ConfirmationDialog::Show(message, "TEXT_Yes", "TEXT_Cancel", {this, [this](bool yes) {
                                                                          if (yes) Confirm();
                                                                      }});
    }

    /// The rewards page opens on the reply, so that it never shows empty, and a refusal says so where it happened.
    void Confirm() {
        // Lets one request run at a time; a second press before the reply is dropped.
        if (m_isLevellingUp) return;
        m_isLevellingUp = true;
        BusyDialog::Show("TEXT_Busy", false, true);
        Make<LevelUpCampaignLogic>()->Submit(
            {this, [this](const Ref<KW::Server::TransactionLogic>& logic) {
                 BusyDialog::Close();
                 // Cleared before the outcome is looked at, so a refused request can be tried
                 // again.
                 m_isLevellingUp = false;
                 if (!logic->HasSucceded()) return MessageDialog::Show("TEXT_CampaignLevelUpRefused", "TEXT_OK");
                 // The screen is initialised and given its rewards before the flow event is sent,
                 // so they are in place by then.
                 RewardsScreen::InitScreen();
                 RewardsScreen::ShowRewards(logic.As<LevelUpCampaignLogic>()->Rewards());
                 FEFlowController::Instance()->SendFlowEvent("ON_REWARDS");
             }});
    }

    eState m_state = eState::Active;
    int m_recommendedTeamPower = 0;
    int m_teamPower = 0;
    bool m_isLevellingUp = false;
};
ENGINE_REGISTER(FanSatisfactionWidget);

}  // namespace
}  // namespace Brim
