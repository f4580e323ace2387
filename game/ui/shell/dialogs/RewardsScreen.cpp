/*
 * Keeps a granted bundle in a static until a screen can show it, so that the reply and the
 * activation may come in either order. InitScreen empties the static, ShowRewards fills it, and
 * the ShowWhenReady routine, started at each activation, looks once a frame until there is
 * something to bind. The two waiting screens have separate statics, and the unclaimed one also
 * keeps the callback that Collect runs. The preview screen takes its content from the flow state
 * instead and does not wait.
 */
#include "game/ui/shell/dialogs/RewardsScreen.h"

#include <optional>

#include "engine/core/Random.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/ui/shell/payloads/ScreenStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

/// Lists what something would give.
class RewardPreviewScreen final : public Component, public IScreenActivatedHandler {
public:
    void OnScreenActivated() override {
        const auto data = FEFlowController::Instance()->GetFlowStateData<RewardPreviewStateData>();
        // Without a payload the variables are left as they are.
        if (!data) return;
        GetComponent<UIDataDictionary>()->SetVariables({{"title", Localization::Get(data->Title)},
                                                        {"subtitle", Localization::Get(data->Subtitle)},
                                                        {"rewards", Value::From(data->Rewards)}});
    }
};

}  // namespace

ENGINE_REGISTER(RewardsScreen);
ENGINE_REGISTER(UnclaimedRewardsScreen);
ENGINE_REGISTER(RewardPreviewScreen);

// Has to come before the new request. A bundle left from an earlier grant would end the wait at
// once and be shown in place of the new one.
void RewardsScreen::InitScreen() { g_rewards->reset(); }

std::string RewardsScreen::StackFor(const std::string& stack) {
    return KW::Frontend::FEFlowController::Instance()->HasStack(stack) ? stack : "overlay";
}

void RewardsScreen::ShowRewards(const RewardsDefinition& rewards) { *g_rewards = rewards; }

void RewardsScreen::InitTest() {
    using eType = RewardsDefinition::Item::eType;
    RewardsDefinition sample;
    sample.m_items.push_back({.m_type = eType::avatar, .m_num = 1, .m_id = "Autumn_Rush_1"});
    // Packs and cards are taken from the player's own data, so with no packs or an empty roster
    // the sample goes without them.
    if (const auto& packs = PlayerData::GetPacksData()->Packs(); !packs.empty())
        sample.m_items.push_back({.m_type = eType::pack, .m_num = 1, .m_id = packs.front()->m_defId});
    const RewardsDefinition::Item cash{
        .m_type = eType::resource, .m_resourceType = eResourceType::cash, .m_num = 1'000'000};
    sample.m_items.insert(sample.m_items.end(), {cash, cash});
    if (const auto& roster = PlayerData::GetRoster()->Items(); !roster.empty()) {
        const std::string card = roster[Random::Shared().Range(0, static_cast<int>(roster.size()))]->m_id;
        const RewardsDefinition::Item player{.m_type = eType::player, .m_num = 1, .m_id = card};
        sample.m_items.insert(sample.m_items.end(), {player, player});
    }
    *g_rewards = sample;
}

void RewardsScreen::Awake() {
    SingletonFEScreen::Awake();
    m_dd = GetComponent<UIDataDictionary>();
}

// Works before and after the rewards arrive: the variable changes what is on screen now, and the
// state is what ShowWhenReady reads when it binds the bundle later.
void RewardsScreen::SetSkipVisible(bool visible) {
    m_skipState = visible ? eSkipState::ForceOn : eSkipState::ForceOff;
    m_dd->SetVariable("is_skip_visible", visible);
}

void RewardsScreen::OnScreenActivated() {
    // Ends a wait left from an earlier activation, so that two routines never bind the same
    // bundle.
    StopAllRoutines();
    StartRoutine(ShowWhenReady());
}

void RewardsScreen::OnScreenDisabled() {
    StopAllRoutines();
    m_skipState = eSkipState::Default;
}

Routine RewardsScreen::ShowWhenReady() {
    // A reference to the static and not a copy, so the loop below sees what ShowRewards assigns in
    // a later frame.
    const std::optional<RewardsDefinition>& pending = *g_rewards;
    // Clears the previous bundle from the screen for as long as the wait lasts. If the reply came
    // first, this is skipped and the rewards are bound without a blank frame.
    if (!pending) m_dd->SetVariables({{"rewards", nullptr}, {"is_skip_visible", false}});
    while (!pending) co_await NextFrame();

    const RewardsDefinition& rewards = *pending;
    // The minimum itself counts as many: with a minimum of 5, five items show the button and four
    // do not.
    const bool areMany = std::ssize(rewards.m_items) >= ClientTweakParams::Instance()->m_minItemsToShowRewardSkip;
    const bool isSkipVisible = m_skipState == eSkipState::Default ? areMany : m_skipState == eSkipState::ForceOn;
    m_dd->SetVariables({{"is_skip_visible", isSkipVisible}, {"rewards", Value::From(rewards)}});
}

void UnclaimedRewardsScreen::Describe(Type<UnclaimedRewardsScreen>& type) {
    type.Handler("Collect", &UnclaimedRewardsScreen::Collect);
}

void UnclaimedRewardsScreen::InitScreen() { g_rewards->reset(); }

void UnclaimedRewardsScreen::ShowRewards(const RewardsDefinition& rewards, Callback<> onCollected) {
    *g_rewards = rewards;
    *g_onCollected = std::move(onCollected);
}

void UnclaimedRewardsScreen::OnScreenActivated() {
    StopAllRoutines();
    StartRoutine(ShowWhenReady());
}

Routine UnclaimedRewardsScreen::ShowWhenReady() {
    const auto show = [this] {
        GetComponent<UIDataDictionary>()->SetVariable("rewards", *g_rewards ? Value::From(**g_rewards) : Value());
    };
    // The first call empties the list while there is nothing to show, and the second fills it
    // after the wait.
    show();
    while (!*g_rewards) co_await NextFrame();
    show();
}

void UnclaimedRewardsScreen::Collect() {
    // The callback is moved out of the static before it runs, so a second click cannot run it
    // again, and a ShowRewards made inside it keeps its new callback. With no callback the screen
    // still leaves.
    if (const Callback<> onCollected = std::exchange(*g_onCollected, {})) onCollected();
    GetComponent<FEScreen>()->SendFlowEvent("ON_DONE");
}

}  // namespace Brim
