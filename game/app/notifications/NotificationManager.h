#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "framework/core/SingletonComponent.h"
#include "game/app/services/NotificationsBase.h"

namespace Brim {

/// Keeps the local notifications that the server asks for, and schedules them once the player has allowed that.
class NotificationManager : public KW::SingletonComponent<NotificationManager> {
public:
    static void Describe(Engine::Type<NotificationManager>& type);

    /// Asks the player, once a run. The answer comes later, so this is always false.
    bool RequestPermission();
    bool PermissionGranted() const;
    /// On this device, in any run.
    bool PermissionEverRequested() const { return m_permissionEverRequested; }
    /// The permission prompt is showing.
    bool IsBusy() const { return m_isBusy; }
    /// What is queued, in order, as the server last left it.
    const std::vector<NotificationsBase::Notification>& Queue() const { return m_queue; }

    /// The engagement service calls these by name. A remote push only leaves its record.
    void PushNotificationReceivedCallback(const std::string& message) { ReadPush(message); }
    void PushNotificationOpenedCallback(const std::string& message) { ReadPush(message); }
    void PushNotificationDeletedCallback(const std::string& message) { ReadPush(message); }
    const Engine::Dictionary& LastPush() const { return m_lastPush; }

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

    Engine::Routine RegisterCommands();
    void AddNotification(const std::string& json);
    void OnClearNotifications(const std::string& json);
    void ClearNotifications(const std::string& prefix);
    void OnPermissionAnswered(bool granted);
    void SendPermissionsLog(bool granted);
    void ReadPush(const std::string& message);

    std::string m_androidIconSmall;  ///< Names of the phone's notification icons.
    std::string m_androidIconLarge;
    Engine::Ref<Engine::Object> m_ownLayer;  ///< The phone's layer, which the scene does not hold.
    Engine::Dictionary m_lastPush;

    Engine::Handle<NotificationsBase> m_notifications;
    std::vector<NotificationsBase::Notification> m_queue;
    bool m_dirty = false;
    bool m_permissionEverRequested = false;
    bool m_permissionRequested = false;
    bool m_permissionLogSent = false;
    bool m_isBusy = false;
};

}  // namespace Brim
