/*
 * Offers the shop and reports the choice through a callback that is used once. Open stores the
 * pack and the callback in globals before it pushes the flow, and OnScreenActivated reads the pack
 * from there. Whichever of OnCollect and OnClose gets there first takes the callback out, so a
 * second tap does no more than log an error. The steps can also be logged for diagnosis, behind a
 * tweak.
 */
#include "game/ui/shell/dialogs/CollectRewardedPacksDialog.h"

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/client/TutorialParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;

namespace {

constexpr const char* kDiagnosticEvent = "collect_rewarded_packs_dialog";

Global<Ref<RewardedPackData>> g_triggeringPack;
Global<Callback<bool>> g_callback;

}  // namespace

ENGINE_REGISTER(CollectRewardedPacksDialog);

void CollectRewardedPacksDialog::Describe(Type<CollectRewardedPacksDialog>& type) {
    type.Handler("OnCollect", &CollectRewardedPacksDialog::OnCollect)
        .Handler("OnClose", &CollectRewardedPacksDialog::OnClose);
}

// The callback has to be set: with an empty one, TakeCallback refuses the first tap as well, and
// neither button leads anywhere.
void CollectRewardedPacksDialog::Open(const Ref<RewardedPackData>& triggeringPack, const std::string& stackName,
                                      const Callback<bool>& callback) {
    *g_triggeringPack = triggeringPack;
    *g_callback = callback;
    LogStep("on_open", stackName, false);
    FEFlowController::Instance()->PushFlowFsm("CollectRewardedPacks", "ON_ENTER", stackName);
}

void CollectRewardedPacksDialog::OnScreenActivated() {
    m_isOnboarded = PlayerData::Instance()->IsPlayerOnboarded();
    m_optionChosen = false;
    // The pack may be null, and the skin is then sent as an empty string.
    const Ref<RewardedPackData> pack = *g_triggeringPack;
    GetComponent<KW::Frontend::UIDataDictionary>()->SetVariables(
        {{"is_onboarded", m_isOnboarded}, {"skin", pack ? pack->m_skin : std::string()}});
}

std::string CollectRewardedPacksDialog::StackName() const {
    return GetComponent<KW::Frontend::FEScreen>()->StackName();
}

bool CollectRewardedPacksDialog::TakeCallback(Callback<bool>& callback) const {
    // The global is emptied before the callback runs, so a callback that calls Open again can
    // store a new one without losing it.
    callback = std::exchange(*g_callback, {});
    if (callback.IsSet()) return true;
    KW::Debug::LogError(std::string(kDiagnosticEvent) + " - Callback already called");
    return false;
}

void CollectRewardedPacksDialog::OnCollect() {
    Callback<bool> callback;
    if (!TakeCallback(callback)) return;
    ShopScreen::InitialTab().clear();
    const std::string stack = StackName();
    LogStep("on_shop", stack, m_optionChosen);
    FEFlowController::Instance()->SendFlowEvent("ON_CLOSE", stack);
    // The stack name is captured by value because the lambda runs after this method has returned.
    FEFlowController::Instance()->PushFlowFsm("Shop", "ON_SHOP", stack, {},
                                              {this, [stack] { CollectCallback(stack); }});
    // Set before the callback runs, since that may lead to another activation, which resets the
    // flag.
    m_optionChosen = true;
    callback(true);
}

void CollectRewardedPacksDialog::OnClose() {
    // Leaves before TakeCallback, so the callback is still there for OnCollect.
    if (!m_isOnboarded) return;
    Callback<bool> callback;
    if (!TakeCallback(callback)) return;
    const std::string stack = StackName();
    LogStep("on_close", stack, m_optionChosen);
    FEFlowController::Instance()->SendFlowEvent("ON_CLOSE", stack);
    m_optionChosen = true;
    callback(false);
}

void CollectRewardedPacksDialog::CollectCallback(const std::string& stackName) {
    LogStep("on_shop_return", stackName, true);
}

void CollectRewardedPacksDialog::LogStep(const std::string& action, const std::string& stackName, bool actionTaken) {
    if (!TutorialParams::Instance()->m_loggingTweaks.m_triggerCollectPacksCallbackError) return;
    // At "on_open", has_callback tells whether Open was given one. At "on_shop" and "on_close" it
    // reads false, since TakeCallback has emptied the global by then.
    KW::CoreAnalytics::Log(kDiagnosticEvent,
                           {{"action", action},
                            {"stack_name", stackName},
                            {"has_callback", g_callback->IsSet()},
                            {"action_taken", actionTaken},
                            {"state", KW::Frontend::FEScreenManager::Instance()->DebugStateSummary()}},
                           KW::CoreAnalytics::ELASTICSEARCH);
}

}  // namespace Brim
