#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/app/services/NotificationsBase.h"

namespace Brim {

/// The phone's notifications, on one channel, through the Java bridge. The app's own Java class
/// `<bundle id>.LocalNotifications` sets the alarm that posts each at its time and keeps the data of the one that
/// opened the app.
class NotificationsAndroid final : public Engine::Object, public NotificationsBase {
public:
    /// The first version that asks the player before the app may post.
    static constexpr int MIN_ANDROID_NOTIFICATION_PERMISSION = 13;

    /// Reads the permission, and takes away what the app has shown.
    NotificationsAndroid(std::string iconSmall, std::string iconLarge);

    int SetupNotification(const Notification& notification) override;
    void Clear() override;
    bool PermissionGranted() const override { return m_permissionGranted; }
    void SetPermissionGranted(bool granted) override { m_permissionGranted = granted; }
    bool AskForPermission() override;
    std::optional<Engine::Dictionary> GetLastNotificationData() override;
    void OnApplicationFocus(bool focus) override;
    bool HasPermission() const override;

private:
    void RegisterChannel();

    const std::string m_channelId = "brim_common";
    std::string m_iconSmall;
    std::string m_iconLarge;
    bool m_initialised = false;
    bool m_checkPermissionOnFocus = false;
    bool m_permissionGranted = false;
};

}  // namespace Brim
