/*
 * Shows market notifications one at a time on an overlay, between the player's other activities.
 * The graph action waits for a quiet moment, takes the next notification and passes it to Show,
 * which stores it in a global slot and signals the overlay's flow. When the dialog's screen
 * activates it reads that slot, fills its fields and starts a countdown that ends in OnClose.
 */
#include "game/ui/inventory/purchase/BlockchainNotificationDialog.h"

#include "engine/core/Global.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerTransactionController.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/items/BrimItem.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;

namespace {

constexpr const char* kOverlayStack = "marketplace_overlay";
// How long a notification stays up if the player does not close it.
constexpr float kShownSeconds = 5;

// Carries the notification from the static Show to the dialog instance that later wakes or
// activates. It holds one, so a second Show before the dialog reads it replaces the first.
Global<Ref<BlockchainNotificationDialog::Notification>> g_notification;

/// Waits until the player is in the front end with nothing else going on, then shows the next notification, if any.
class CheckForBlockchainNotification final : public GraphAction {
    // Checks at once, so a quiet game does not wait for the next update.
    void OnEnter() override { OnUpdate(); }

    void OnUpdate() override {
        // No event is sent while the game is busy, so the action simply tries again on the next
        // update.
        if (!IsQuiet()) return;
        const auto notification = PlayerData::GetBlockchainNotificationData()->GetNotification();
        if (notification) BlockchainNotificationDialog::Show(notification);
        SendEvent(notification ? "ON_SHOW_NOTIFICATION" : "ON_DONE");
        Finish();
    }

    static bool IsQuiet() {
        const auto server = KW::Server::ServerController::Instance();
        const auto screens = KW::Frontend::FEScreenManager::Instance();
        const auto transactions = KW::Server::ServerTransactionController::Instance();
        // A missing server or screen manager counts as not ready, but a missing transaction
        // controller counts as idle. PlayerData must exist here because OnUpdate reads from it
        // straight afterwards.
        return server && server->IsLoggedIn() && PlayerData::Instance() && ClientLink::IsInFrontend() && screens &&
               !screens->IsTransitioning() && !(transactions && transactions->IsBusy());
    }
};
ENGINE_REGISTER(CheckForBlockchainNotification);

}  // namespace

ENGINE_REGISTER(BlockchainNotificationDialog);

void BlockchainNotificationDialog::Describe(Type<BlockchainNotificationDialog>& type) {
    type.Handler("OnClose", &BlockchainNotificationDialog::OnClose);
}

void BlockchainNotificationDialog::Show(const Ref<Notification>& notification) {
    *g_notification = notification;
    FEFlowController::Instance()->SendFlowEvent("ON_BUSY", kOverlayStack);
}

void BlockchainNotificationDialog::Awake() { m_dd = GetComponent<KW::Frontend::UIDataDictionary>(); }

void BlockchainNotificationDialog::OnScreenActivated() {
    const Ref<Notification> notification = *g_notification;
    if (!notification || !m_dd) return;
    m_dd->SetVariables({{"message", notification->m_message}, {"has_item", static_cast<bool>(notification->m_item)}});
    // "player" is set only when there is a card; "has_item" tells the layout whether to rely on
    // it.
    if (notification->m_item) m_dd->SetVariable("player", notification->m_item);
    m_autoCloseTimer = kShownSeconds;
    PlayerData::GetBlockchainNotificationData()->OnNotificationShown(notification);
    // Only purchases are tracked, and any status other than "PurchaseSucceeded" is counted as a
    // failure.
    if (notification->m_type != "mp_purchase") return;
    if (const auto tracker = InGameMarketplaceTracker::Instance()) {
        if (notification->m_status == "PurchaseSucceeded")
            tracker->OnPurchaseWaitSuccess(notification->m_itemId);
        else
            tracker->OnPurchaseWaitFailed(notification->m_itemId);
    }
}

void BlockchainNotificationDialog::Update() {
    // Zero means that no countdown is running.
    if (m_autoCloseTimer <= 0) return;
    m_autoCloseTimer -= Time::DeltaTime();
    if (m_autoCloseTimer < 0) OnClose();
}

void BlockchainNotificationDialog::OnClose() {
    // Stops the countdown, so that a dialog closed by hand does not send "ON_DONE" again when the
    // time runs out.
    m_autoCloseTimer = 0;
    FEFlowController::Instance()->SendFlowEvent("ON_DONE", kOverlayStack);
}

}  // namespace Brim
