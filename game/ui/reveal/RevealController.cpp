/*
 * Carries a purchase from the buy request to the flow events that open its reveal, and keeps the
 * rewards for the screens to read. Init stores what to buy, whom to answer and which event opens
 * the reveal; Purchase then sends the request. A success answers the caller, sorts the rewards
 * into cards and blueprints and starts the flow, while a failure answers and may show a message.
 * Both forms of Init first clear the last rewards. A preference written as the flow starts and
 * deleted at its end lets a later run report a reveal that was cut short.
 */
#include "game/ui/reveal/RevealController.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/purchases/PurchaseRewardsControllers.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PackData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;
using eItemType = RewardsDefinition::Item::eType;
using eRevealType = PackData::eRevealType;
using eLesson = PlayerTutorial::eLesson;

namespace {

/// Empty for a kind of reveal that has no screen.
std::string RevealEventOf(eRevealType type) {
    // Four kinds share the football event, so a screen that must tell a crate from a box has to
    // ask the pack itself.
    switch (type) {
        case eRevealType::football:
        case eRevealType::crate:
        case eRevealType::sticker:
        case eRevealType::box: return "ON_REVEAL_FOOTBALL";
        case eRevealType::ball_pass: return "ON_REVEAL_BALLPASS";
        case eRevealType::generic: return "ON_REVEAL_GENERIC";
        default: return {};
    }
}

bool IsLoggingUnfinishedReveals() { return ClientTweakParams::Instance()->m_loggingTweaks.m_logUnfinishedReveal; }

// Without a tutorial manager the answer is None, so callers can compare lessons without a null
// check.
eLesson CurrentLesson() {
    const auto tutorial = TutorialManager::Instance();
    return tutorial ? tutorial->CurrentLesson() : eLesson::None;
}

}  // namespace

ENGINE_REGISTER(RevealController);

// Only the rewards and the event go. The store tab, stack name, pack and callback stay, and
// whoever calls this replaces or drops them as needed.
void RevealController::Clear() {
    m_revealEvent.clear();
    m_rewards = {};
    m_reward = {};
}

// The members are filled in even when the result is false. The event is then empty, which makes
// StartFlow return before it sends anything.
bool RevealController::Init(const Ref<IPurchaseRewardsController>& purchaseRewardsController,
                            const Ref<PackData>& packData, const Callback<bool>& callback) {
    Clear();
    m_lastStoreTab = packData->Tab();
    m_packData = packData;
    m_purchaseRewardsController = purchaseRewardsController;
    m_callback = callback;
    m_revealEvent = RevealEventOf(packData->RevealType());
    if (!m_revealEvent.empty()) return true;
    Log::Error(Format("{0} not implemented", EnumName(packData->RevealType())));
    return false;
}

void RevealController::Init(const Ref<IPurchaseRewardsController>& purchaseRewardsController,
                            const ShopParams::ItemDefinition& itemDefinition, const Callback<bool>& callback) {
    Clear();
    m_lastStoreTab = itemDefinition.m_shopTab;
    // A null pack is how the reveal screens can tell a shop item from a pack, so a pack from an
    // earlier Init must not linger here.
    m_packData = nullptr;
    m_purchaseRewardsController = purchaseRewardsController;
    m_callback = callback;
    m_revealEvent = "ON_REVEAL_SAFEDROP";
}

void RevealController::Purchase(bool revealClose, bool shopFlow, const std::string& stack) {
    BusyDialog::Show("TEXT_Busy");
    // Each purchase gets its own token, and both answers hold a copy of it. Cancelling through
    // m_purchase therefore reaches the answers of the latest purchase.
    m_purchase = CancellationToken::Create();
    // An answer that comes after a restart has nobody to show it to: the flow that bought has ended, and the sign-in
    // after the restart brings what was bought.
    const auto onSuccess = [this, revealClose, shopFlow, stack,
                            purchase = m_purchase](const RewardsDefinition& rewards) {
        if (purchase.IsCancellationRequested()) return;
        // The caller hears of the success before the rewards are stored, so its callback can't
        // read them from here yet. StartFlow comes last because the screens it opens do read them.
        Answer(true);
        StoreRewards(rewards);
        // The busy overlay stays up until the reveal screen has come up.
        StartFlow(revealClose, shopFlow, stack);
    };
    const auto onFail = [this, purchase = m_purchase](eBuyPackStatus status, const std::string& errorMessage) {
        if (!purchase.IsCancellationRequested()) OnPurchaseFailed(status, errorMessage);
    };
    m_purchaseRewardsController->Purchase({this, onSuccess}, {this, onFail}, stack, m_purchase);
}

// The callback is dropped without being called, so a caller gets neither true nor false for a
// purchase that a restart cuts off.
void RevealController::OnReboot() {
    m_purchase.Cancel();
    m_purchaseRewardsController = nullptr;
    m_callback = {};
    Clear();
}

void RevealController::Answer(bool success) {
    m_purchaseRewardsController = nullptr;
    // The copy keeps the callback alive while it runs, even if it calls Init and so replaces
    // m_callback.
    if (const Callback<bool> callback = m_callback) callback(success);
}

void RevealController::OnPurchaseFailed(eBuyPackStatus status, const std::string& errorMessage) {
    Answer(false);
    // Being sold out has its own text, whatever message came with the status. For other failures
    // an empty message means that no dialog is shown and only the busy overlay closes.
    const std::string message = status == eBuyPackStatus::SOLD_OUT ? "TEXT_PackSoldOut" : errorMessage;
    if (!message.empty()) MessageDialog::Show(message, "TEXT_OK");
    BusyDialog::Close();
}

// Sorts the player items by where their id is found: the roster first, then the blueprints. An id
// in neither is left out, so the player data must already hold the new cards. Three player items,
// of which two are in the roster and one is a blueprint, give two entries in m_players and one in
// m_blueprints.
void RevealController::StoreRewards(const RewardsDefinition& reward) {
    m_rewards = {};
    m_reward = reward;
    if (reward.ContainsItemType(eItemType::player)) {
        std::vector<std::string> rosterIds;
        for (const RewardsDefinition::Item& item : reward.m_items) {
            if (item.m_type != eItemType::player) continue;
            if (const Ref<BrimPlayerItem> card = PlayerData::GetRoster()->FindItem(item.m_id)) {
                m_rewards.m_players.push_back(card);
                rosterIds.push_back(item.m_id);
            } else if (const Ref<BrimBlueprintItem> blueprint = PlayerData::GetBlueprints()->FindItem(item.m_id)) {
                m_rewards.m_blueprints.push_back(blueprint);
            }
        }
        // Only ids found in the roster are kept for the lesson; blueprints aren't among them.
        if (CurrentLesson() == eLesson::TrainingCollectPack)
            KW::PerPlayerPrefs::SetStringList("training_ftue_fodder_ids", rosterIds);
    }
    m_rewards.m_powerPassUnlocked = reward.ContainsItemType(eItemType::power_pass);
    if (const auto tutorial = TutorialManager::Instance()) tutorial->m_purchaseCompleted = true;
}

void RevealController::StartFlow(bool revealClose, bool shopFlow, const std::string& stack) {
    m_stackName = stack;
    if (m_revealEvent.empty()) return;
    if (IsLoggingUnfinishedReveals()) {
        // The marker is saved before any flow event goes out, so that it's already stored if the
        // run ends during the reveal.
        KW::PerPlayerPrefs::SetDouble(ACTIVE_REVEAL_TS_KEY, KW::SyncedTime::GetCurrentTimeInSeconds());
        KW::PerPlayerPrefs::Save();
    }
    const auto flow = FEFlowController::Instance();
    // The order matters: the caller's flow hears of the reveal first, then the reveal flow is
    // pushed, and only then is the event sent that picks its screen. The closing variant needs
    // both flags, so revealClose without shopFlow still sends ON_REVEAL_ITEM.
    flow->SendFlowEvent(revealClose && shopFlow ? "ON_REVEAL_ITEM_CLOSE" : "ON_REVEAL_ITEM", shopFlow ? stack : "");
    flow->PushFlowFsm("RevealItemFlow");
    flow->SendFlowEvent(m_revealEvent);
}

Routine RevealController::WaitForScreenTransition(std::string screenName) {
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    // All three conditions must hold in the same frame: no transition running, and the screen on
    // both stacks.
    while (screens->IsTransitioning(screenName) || !screens->IsScreenOnDirtyStack(screenName) ||
           !screens->IsScreenOnStack(screenName))
        co_await NextFrame();
    if (!BusyDialog::IsVisible()) co_return;
    BusyDialog::Close();
    while (BusyDialog::IsVisible()) co_await NextFrame();
}

void RevealController::Close(const std::string& eventName) {
    // An empty tab leaves the shop's initial tab as it was.
    if (!m_lastStoreTab.empty()) ShopScreen::InitialTab() = m_lastStoreTab;
    FEFlowController::Instance()->SendFlowEvent(eventName);
}

void RevealController::OnRevealEnd() {
    // Deleted whether or not logging is on, so a marker written before the setting changed doesn't
    // outlive the next finished reveal.
    KW::PerPlayerPrefs::DeleteKey(ACTIVE_REVEAL_TS_KEY);
    // What the pass now holds is collected in the live hub.
    if (!m_rewards.m_powerPassUnlocked) return;
    KW::Frontend::FEFlowController::Instance()->PushFlowFsm("LiveHub", "ON_ENTER", m_stackName,
                                                            Engine::Make<LiveHubStateData>(eLiveHubTab::SeasonRewards),
                                                            {this, [](auto...) {}});
}

void RevealController::LogActiveReveal() {
    if (!IsLoggingUnfinishedReveals()) return;
    const double startedTs = KW::PerPlayerPrefs::GetDouble(ACTIVE_REVEAL_TS_KEY, -1);
    // The default of -1 stands for no marker. A marker that is found gets deleted after the
    // report, so each unfinished reveal is reported once.
    if (startedTs == -1) return;
    KW::CoreAnalytics::Log("incomplete_reveal", {{"reveal_ts", startedTs}}, KW::CoreAnalytics::ELASTICSEARCH);
    KW::PerPlayerPrefs::DeleteKey(ACTIVE_REVEAL_TS_KEY);
}

// A purchase may give several blueprints; this returns the first in reward order.
Ref<BrimBlueprintItem> RevealController::BlueprintItem() const {
    return m_rewards.m_blueprints.empty() ? nullptr : m_rewards.m_blueprints.front();
}

}  // namespace Brim
