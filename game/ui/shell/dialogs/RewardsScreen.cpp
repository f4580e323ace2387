#include "game/ui/shell/dialogs/RewardsScreen.h"

#include <optional>

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/ui/shell/payloads/ScreenStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

Global<std::optional<RewardsDefinition>> g_rewards;

/// Lists what something would give.
class RewardPreviewScreen final : public Component, public IScreenActivatedHandler {
public:
    void OnScreenActivated() override {
        const auto data = FEFlowController::Instance()->GetFlowStateData<RewardPreviewStateData>();
        if (!data) return;
        GetComponent<UIDataDictionary>()->SetVariables({{"title", Localization::Get(data->Title)},
                                                        {"subtitle", Localization::Get(data->Subtitle)},
                                                        {"rewards", Value::From(data->Rewards)}});
    }
};

}  // namespace

ENGINE_REGISTER(RewardsScreen);
ENGINE_REGISTER(RewardPreviewScreen);

void RewardsScreen::InitScreen() { g_rewards->reset(); }

void RewardsScreen::ShowRewards(const RewardsDefinition& rewards) { *g_rewards = rewards; }

void RewardsScreen::SetSkipVisible(bool visible) {
    m_skipState = visible ? eSkipState::ForceOn : eSkipState::ForceOff;
    GetComponent<UIDataDictionary>()->SetVariable("is_skip_visible", visible);
}

void RewardsScreen::OnScreenActivated() {
    StopAllRoutines();
    StartRoutine(ShowWhenReady());
}

void RewardsScreen::OnScreenDisabled() {
    StopAllRoutines();
    m_skipState = eSkipState::Default;
}

Routine RewardsScreen::ShowWhenReady() {
    const Handle<UIDataDictionary> variables = GetComponent<UIDataDictionary>();
    const std::optional<RewardsDefinition>& pending = *g_rewards;
    if (!pending) variables->SetVariables({{"rewards", nullptr}, {"is_skip_visible", false}});
    while (!pending) co_await NextFrame();

    const RewardsDefinition& rewards = *pending;
    const bool areMany = std::ssize(rewards.m_items) >= ClientTweakParams::Instance()->m_minItemsToShowRewardSkip;
    const bool isSkipVisible = m_skipState == eSkipState::Default ? areMany : m_skipState == eSkipState::ForceOn;
    variables->SetVariables({{"is_skip_visible", isSkipVisible}, {"rewards", Value::From(rewards)}});
}

}  // namespace Brim
