/*
 * Polls the server for marketplace notifications and queues the new ones until they have been
 * shown. The replies arrive through a client command, which fills the queue and signals the
 * frontend flow. Both a poll and an arriving command schedule another poll. An id moves from the
 * queue to the shown set, and both are checked, so a notification sent again is not queued again.
 */
#include "game/playerdata/marketplace/BlockchainNotificationData.h"

#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/LocalScheduler.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"

namespace Brim {

void BlockchainNotificationData::Notification::Serialise(KW::DictSerialiser& s) {
    s.Serialise("type", m_type);
    s.Serialise("notification_id", m_notificationId);
    s.Serialise("status", m_status);
    s.Serialise("message", m_message);
    s.Serialise("item_id", m_itemId);
    ReadOptionalCard(s, "player", m_item);
}

void BlockchainNotificationData::OnCreated() {
    KW::Server::ServerTransactionController::RegisterClientCommand(
        "setBlockchainNotifications", {this, &BlockchainNotificationData::SetNotifications});
    ScheduleRefresh(ClientTweakParams::Instance()->m_marketplaceNotificationInitialPollTime);
}

// Leaves it in the queue, so the same one is returned until OnNotificationShown removes it.
Engine::Ref<BlockchainNotificationData::Notification> BlockchainNotificationData::GetNotification() const {
    return m_notifications.empty() ? nullptr : m_notifications.front();
}

// The parameter holds a reference of its own, so the id can still be read after the queue has let
// go.
void BlockchainNotificationData::OnNotificationShown(Engine::Ref<Notification> notification) {
    std::erase(m_notifications, notification);
    m_shownNotifications.insert(notification->m_notificationId);
}

void BlockchainNotificationData::SetNotifications(const std::string& json) {
    for (const auto& notification :
         KW::DictReader(json).Read<std::vector<Engine::Ref<Notification>>>("notifications")) {
        // Each new one is queued before the next is tested, so an id that comes twice in one batch
        // is added once.
        if (IsKnown(notification->m_notificationId)) continue;

        m_notifications.push_back(notification);
        // The marketplace data hears of a purchase on arrival, without waiting for the overlay.
        if (notification->m_type == "mp_purchase")
            PlayerData::GetMarketplaceData()->OnNewMpNotification(notification->m_notificationId,
                                                                  notification->m_status);
        // Without a flow controller the notification simply waits in the queue.
        if (const auto flow = KW::Frontend::FEFlowController::Instance())
            flow->SendFlowEvent("ON_BUSY", "marketplace_overlay");
    }
    ScheduleRefresh(ClientTweakParams::Instance()->m_marketplaceNotificationRepeatPollTime);
}

bool BlockchainNotificationData::IsKnown(const std::string& notificationId) const {
    return m_shownNotifications.contains(notificationId) ||
           KW::ListExtensions::FirstOrDefault(m_notifications, &Notification::m_notificationId, notificationId);
}

void BlockchainNotificationData::ScheduleRefresh(int seconds) {
    // A poll time of zero or less schedules nothing, which is how the tweak parameters turn
    // polling off.
    if (seconds <= 0) return;
    KW::Server::LocalScheduler::Instance()->AddJob("refresh_bc_notifications", {},
                                                   KW::SyncedTime::GetCurrentTimeInSeconds() + seconds,
                                                   {this, &BlockchainNotificationData::RefreshNotifications});
}

Engine::Routine BlockchainNotificationData::RefreshNotifications() {
    // Outside the frontend the request is skipped but the next poll is still scheduled, so polling
    // picks up again on return.
    if (ClientLink::IsInFrontend()) Engine::Make<GetBlockchainNotificationsLogic>()->Submit();
    ScheduleRefresh(ClientTweakParams::Instance()->m_marketplaceNotificationRepeatPollTime);
    co_return;
}

}  // namespace Brim
