#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/server/TransactionLogic.h"

namespace Brim {

class BrimItem;

/// News about cards on the chain, polled for and queued until the overlay has shown it. Each is shown once.
class BlockchainNotificationData : public Engine::Object {
public:
    class Notification : public Engine::Object {
    public:
        /// For reading only.
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_type;
        std::string m_notificationId;  ///< For the end of a purchase, the listing's id.
        std::string m_status;
        std::string m_message;
        std::string m_itemId;
        Engine::Ref<BrimItem> m_item;  ///< May be empty.
    };

    /// The oldest that has not been shown, if any.
    Engine::Ref<Notification> GetNotification() const;
    void OnNotificationShown(Engine::Ref<Notification> notification);

private:
    void OnCreated() override;
    void SetNotifications(const std::string& json);
    bool IsKnown(const std::string& notificationId) const;
    void ScheduleRefresh(int seconds);
    Engine::Routine RefreshNotifications();

    std::vector<Engine::Ref<Notification>> m_notifications;
    std::unordered_set<std::string> m_shownNotifications;
};

/// The notifications come as a client command.
class GetBlockchainNotificationsLogic : public KW::Server::TransactionLogic {
public:
    GetBlockchainNotificationsLogic() : TransactionLogic(HANDLE_TIMEOUTS) {}
    std::string GetHandlerID() const override { return "getBlockchainNotifications"; }

private:
    bool HandleResponse(const std::string&) override { return true; }
};

}  // namespace Brim
