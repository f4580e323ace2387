/*
 * Schedules and cancels notifications by calling the app's Java scheduler class, and tracks
 * whether the player allows them. The channel is created on the way to the first scheduled
 * notification. The permission is cached: AskForPermission opens the prompt and returns at once,
 * and the answer is read when OnApplicationFocus next reports focus. Custom data travels to Java
 * as JSON text and comes back the same way through GetLastNotificationData.
 */
#include "game/app/services/NotificationsAndroid.h"

#include <charconv>

#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/platform/AndroidBridge.h"
#include "framework/core/Debug.h"
#include "framework/core/device/AppInfo.h"
#include "framework/core/device/Device.h"
#include "framework/core/device/DeviceAndroid.h"
#include "framework/core/device/JNIUtils.h"
#include "game/config/client/ClientTweakParams.h"

namespace Brim {
namespace {

using Engine::JavaValue;

constexpr const char* kPostPermission = "android.permission.POST_NOTIFICATIONS";
// The value of Android's NotificationManager.IMPORTANCE_DEFAULT, passed to Java as a plain int.
constexpr int kImportanceDefault = 3;

JavaValue Scheduler() { return Engine::JavaClass(KW::AppInfo::BundleId() + ".LocalNotifications"); }

/// The version, such as "12" or "14.1", as a whole number; none when it does not start with one.
std::optional<int> MajorVersion(const std::string& version) {
    int major = 0;
    // Parsing stops at the first character that is not a digit, so "14.1" gives 14. Empty text and
    // a number too large for an int both give none.
    const auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), major);
    if (error != std::errc() || end == version.data()) return std::nullopt;
    return major;
}

}  // namespace

NotificationsAndroid::NotificationsAndroid(std::string iconSmall, std::string iconLarge)
    : m_iconSmall(std::move(iconSmall)), m_iconLarge(std::move(iconLarge)) {
    Provide();
    // A Java failure here leaves the cached permission false rather than stopping construction.
    KW::JNIUtils::TryJava([this] { m_permissionGranted = KW::DeviceAndroid::IsPermissionGranted(kPostPermission); });
    KW::JNIUtils::TryJava([] { Scheduler().Call("cancelShown", Engine::AndroidActivity()); });
}

void NotificationsAndroid::RegisterChannel() {
    // Later calls return here, so SetupNotification can call this each time.
    if (std::exchange(m_initialised, true)) return;
    Scheduler().Call("createChannel", Engine::AndroidActivity(), m_channelId, "Common", "Common notifications",
                     kImportanceDefault);
}

int NotificationsAndroid::SetupNotification(const Notification& notification) {
    RegisterChannel();
    // The delay is measured on the synced clock and added to Engine::Time's, so a difference
    // between the two does not shift the wait. With UtcNow at 1000 and a delay of 60, this is
    // 1060000. Present-day milliseconds do not fit in 32 bits.
    const auto fireMs = static_cast<std::int64_t>((Engine::Time::UtcNow() + notification.GetDelay()) * 1000);
    const JavaValue data = notification.m_customData ? Engine::Json::Write(*notification.m_customData) : JavaValue();
    const bool autoCancel = true;
    return Scheduler()
        .Call("schedule", Engine::AndroidActivity(), m_channelId, notification.m_title, notification.m_message, fireMs,
              autoCancel, m_iconSmall, m_iconLarge, data)
        .As<std::int32_t>();
}

void NotificationsAndroid::Clear() { Scheduler().Call("cancelScheduled", Engine::AndroidActivity()); }

bool NotificationsAndroid::AskForPermission() {
    try {
        // Until the game data arrives, the tweak has its default: on.
        if (const auto tweaks = ClientTweakParams::Instance(); !tweaks || tweaks->m_enableNotificationsOnOldAndroid) {
            const std::optional<int> version = MajorVersion(KW::Device::Instance().GetOSVersion());
            // Before version 13 there is no runtime prompt for this permission, so "12" is taken
            // as granted, while "13" or an unreadable version goes on to the check below.
            if (version && *version < MIN_ANDROID_NOTIFICATION_PERMISSION) {
                m_permissionGranted = true;
                return false;
            }
        }
        if (KW::DeviceAndroid::IsPermissionGranted(kPostPermission)) return false;
        // Set before the prompt is requested, so that the focus coming back finds it.
        m_checkPermissionOnFocus = true;
        // Granted, denied and denied for good all wait for the focus to come back, which reads the answer.
        Engine::JavaClass(KW::AppInfo::BundleId() + ".ActivityProxy")
            .Call("requestPermission", kPostPermission, JavaValue(), "");
        return true;
    } catch (const std::exception& error) {
        KW::Debug::LogException(error);
        return false;
    }
}

std::optional<Engine::Dictionary> NotificationsAndroid::GetLastNotificationData() {
    std::string text;
    // A failed call, empty text, malformed JSON and JSON that is not a dictionary all end as "no
    // data".
    if (!KW::JNIUtils::TryJava([&] { text = Scheduler().Call("lastOpenedData", Engine::AndroidActivity()).Text(); }) ||
        text.empty())
        return std::nullopt;
    const std::optional<Engine::Value> data = Engine::Json::Parse(text);
    if (!data || !data->IsDictionary()) return std::nullopt;
    return data->AsDictionary();
}

void NotificationsAndroid::OnApplicationFocus(bool focus) {
    // The flag is cleared only when focus is gained. Losing focus to the prompt returns before the
    // exchange, so the answer is still awaited.
    if (!focus || !std::exchange(m_checkPermissionOnFocus, false)) return;
    m_permissionGranted = HasPermission();
}

bool NotificationsAndroid::HasPermission() const {
    bool granted = false;
    // Asks Java afresh and leaves the cached value alone. A failed call counts as not granted.
    KW::JNIUtils::TryJava([&] { granted = KW::DeviceAndroid::IsPermissionGranted(kPostPermission); });
    return granted;
}

}  // namespace Brim
