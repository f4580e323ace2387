#pragma once

#include <optional>
#include <string>

#include "engine/core/Value.h"
#include "framework/core/Service.h"

namespace Brim {

/// The platform's local notifications.
class NotificationsBase : public KW::Service<NotificationsBase> {
public:
    struct Notification {
        /// Whole seconds from now.
        int GetDelay() const;

        std::string m_id;
        std::string m_title;
        std::string m_message;
        double m_ts = 0;  ///< On the synced clock.
        std::optional<Engine::Dictionary> m_customData;
    };

    /// Returns the platform's id for it.
    virtual int SetupNotification(const Notification& notification) = 0;
    /// Cancels all that are scheduled.
    virtual void Clear() = 0;
    virtual bool PermissionGranted() const = 0;
    virtual void SetPermissionGranted(bool granted) = 0;
    /// Shows the platform's own prompt. Returns whether it did.
    virtual bool AskForPermission() = 0;
    /// The data of the notification that opened the app, when one did.
    virtual std::optional<Engine::Dictionary> GetLastNotificationData() = 0;
    virtual void OnApplicationFocus(bool focus) {}
    /// As the platform answers now.
    virtual bool HasPermission() const { return false; }

protected:
    ~NotificationsBase() = default;
};

}  // namespace Brim
