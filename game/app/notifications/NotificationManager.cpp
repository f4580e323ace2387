/*
 * Turns server commands into a queue of local notifications and rewrites the device's schedule
 * from it. Commands only edit m_queue and raise m_dirty; Update later clears the platform layer
 * and hands it the entries still to come, provided that permission is granted. Asking for
 * permission goes through the engagement service, and the wait ends either with its answer or when
 * the app regains focus. Remote pushes take no part in the queue: each one only replaces
 * m_lastPush.
 */
#include "game/app/notifications/NotificationManager.h"

#include "engine/core/Json.h"
#include "engine/core/Type.h"
#include "engine/platform/Preferences.h"
#include "framework/core/Debug.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/SyncedTime.h"
#include "framework/core/device/JNIUtils.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/services/IEngagement.h"
#include "game/app/services/NotificationsAndroid.h"

namespace Brim {
namespace {

using Notification = NotificationsBase::Notification;

constexpr const char* kRequestedKey = "NotificationPermissionRequested";
constexpr const char* kPermissionEvent = "notification_permission_requested";

// A text that still begins with "TEXT_" after the lookup counts as a key without a translation.
bool IsTranslated(const std::string& text) { return !text.starts_with("TEXT_"); }

}  // namespace

ENGINE_REGISTER(NotificationManager);

// The three callback names must match the strings that Awake gives the engagement service, which
// calls back by name.
void NotificationManager::Describe(Engine::Type<NotificationManager>& type) {
    type.Field("m_androidIconSmall", &NotificationManager::m_androidIconSmall)
        .Field("m_androidIconLarge", &NotificationManager::m_androidIconLarge)
        .Handler("PushNotificationReceivedCallback", &NotificationManager::PushNotificationReceivedCallback)
        .Handler("PushNotificationOpenedCallback", &NotificationManager::PushNotificationOpenedCallback)
        .Handler("PushNotificationDeletedCallback", &NotificationManager::PushNotificationDeletedCallback);
}

void NotificationManager::Awake() {
    SingletonComponent::Awake();
    if (KW::JNIUtils::RunningOnAndroid()) {
        const auto phone = Engine::Make<NotificationsAndroid>(m_androidIconSmall, m_androidIconLarge);
        m_ownLayer = phone;
        m_notifications = Engine::Handle<NotificationsBase>(phone);
    } else {
        m_notifications = NotificationsBase::Instance();
    }
    if (const auto engagement = IEngagement::Instance())
        engagement->ListenForPushes(GetSceneObject()->Name(), "PushNotificationReceivedCallback",
                                    "PushNotificationOpenedCallback", "PushNotificationDeletedCallback");
    // The stored 1 covers a prompt in an earlier run, the second test a permission held without
    // one. It has to follow the choice of m_notifications, since PermissionGranted is false
    // without a layer.
    m_permissionEverRequested = Engine::Preferences::GetInt(kRequestedKey) == 1 || PermissionGranted();
}

void NotificationManager::ReadPush(const std::string& message) {
    const std::optional<Engine::Value> push = Engine::Json::Parse(message);
    // Anything that is not a JSON dictionary is kept whole under "message": the text hello becomes
    // {"message": "hello"}.
    m_lastPush = push && push->IsDictionary() ? push->AsDictionary() : Engine::Dictionary{{"message", message}};
}

void NotificationManager::Start() { StartRoutine(RegisterCommands()); }

Engine::Routine NotificationManager::RegisterCommands() {
    using Commands = KW::Server::ServerTransactionController;
    while (!Commands::Instance()) co_await Engine::NextFrame();
    Commands::RegisterClientCommand("clearNotifications", {this, &NotificationManager::OnClearNotifications});
    Commands::RegisterClientCommand("clearAllNotifications", {this, [this] { ClearNotifications(""); }});
    Commands::RegisterClientCommand("addNotification", {this, &NotificationManager::AddNotification});
    KW::CoreAnalytics::RegisterSchema(kPermissionEvent, KW::CoreAnalytics::GameSchema(kPermissionEvent, "1-0-0"), true);
}

// The id is the key of the queue, so a second command with the same id edits the entry in place
// and keeps its position. The entry's present title and message serve as fallbacks for fields that
// the command leaves out.
void NotificationManager::AddNotification(const std::string& json) {
    if (!m_notifications) return;
    KW::DictReader reader(json);
    const auto id = reader.Read<std::string>("id");
    auto queued = std::ranges::find(m_queue, id, &Notification::m_id);
    // Inserting may move the vector's storage, so the iterator is taken again from insert and is
    // valid on both paths.
    if (queued == m_queue.end()) queued = m_queue.insert(queued, {.m_id = id});

    queued->m_title = KW::Frontend::Localization::Get(reader.Read("title", queued->m_title));
    queued->m_message = KW::Frontend::Localization::Get(reader.Read("message", queued->m_message));
    reader.Serialise("ts", queued->m_ts);
    // One untranslated text is enough to remove the entry, even one queued by an earlier command.
    // The iterator is dead after this, and m_dirty is still raised so that the device's schedule
    // loses the entry too.
    if (!IsTranslated(queued->m_title) || !IsTranslated(queued->m_message)) m_queue.erase(queued);
    m_dirty = true;
}

void NotificationManager::OnClearNotifications(const std::string& json) {
    ClearNotifications(KW::DictReader(json).Read<std::string>("prefix"));
}

// Matches the start of the id: "daily" removes "daily_1" but not "my_daily". An empty prefix
// matches every id and empties the queue.
void NotificationManager::ClearNotifications(const std::string& prefix) {
    std::erase_if(m_queue, [&](const Notification& queued) { return queued.m_id.starts_with(prefix); });
    m_dirty = true;
}

void NotificationManager::Update() {
    // The flag stays raised while permission is missing, so what was queued before the player
    // agreed is scheduled on the first update after. The permission test also proves that
    // m_notifications is set.
    if (!m_dirty || !PermissionGranted()) return;
    m_dirty = false;
    m_notifications->Clear();
    // Entries whose time has come are skipped but stay queued: at second 1000 one for 1000 is left
    // out and one for 1001 is scheduled.
    for (const Notification& queued : m_queue)
        if (queued.m_ts > KW::SyncedTime::GetCurrentTimeInSeconds()) m_notifications->SetupNotification(queued);
}

bool NotificationManager::PermissionGranted() const { return m_notifications && m_notifications->PermissionGranted(); }

bool NotificationManager::RequestPermission() {
    // Spent by the first call even if there turns out to be no service, so later calls on this
    // object do nothing.
    if (std::exchange(m_permissionRequested, true)) return false;
    const auto engagement = IEngagement::Instance();
    // The prompt belongs to the engagement service. Without it the player is not asked, and nothing waits for him.
    if (!engagement) {
        KW::Debug::LogWarning("No engagement service to ask the player for notifications");
        return false;
    }
    // Raised before the prompt, because an answer given within the call would otherwise be
    // overwritten and leave the manager busy.
    m_isBusy = true;
    engagement->PromptUserForPushPermissions({this, &NotificationManager::OnPermissionAnswered});
    m_permissionEverRequested = true;
    Engine::Preferences::SetInt(kRequestedKey, 1);
    return false;
}

void NotificationManager::OnPermissionAnswered(bool granted) {
    if (granted && m_notifications) m_notifications->SetPermissionGranted(true);
    SendPermissionsLog(granted);
    m_isBusy = false;
}

void NotificationManager::OnApplicationFocus(bool hasFocus) {
    // The platform's prompt may close without an answer reaching the game.
    if (hasFocus && m_isBusy) {
        // The permission as the platform layer now has it stands in for the answer. Should the
        // real answer still arrive, it can grant the permission but is not logged again.
        SendPermissionsLog(m_notifications && m_notifications->HasPermission());
        m_isBusy = false;
    }
    if (m_notifications) m_notifications->OnApplicationFocus(hasFocus);
}

void NotificationManager::SendPermissionsLog(bool granted) {
    if (!std::exchange(m_permissionLogSent, true)) KW::CoreAnalytics::Log(kPermissionEvent, {{"opted_in", granted}});
}

}  // namespace Brim
