#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Component.h"
#include "framework/core/JsonLines.h"
#include "game/app/services/DesktopNotifier.h"
#include "game/app/services/NotificationsBase.h"

namespace Brim {
namespace {

constexpr const char* kPermissionKey = "NotificationPermissionGranted";

std::filesystem::path ScheduleFile() { return Engine::DataFolder() / "notifications/scheduled.jsonl"; }
std::filesystem::path TrayFile() { return Engine::DataFolder() / "notifications/shown.jsonl"; }

}  // namespace

/// The desktop's notifications. They wait in one file of the data folder and, when due, move to another and to the log,
/// which keeps them; while the game is in the background the desktop shows them too.
class LocalNotifications final : public Engine::Component, public NotificationsBase {
public:
    int SetupNotification(const Notification& notification) override {
        m_scheduled.push_back({{"id", ++m_lastId},
                               {"title", notification.m_title},
                               {"text", notification.m_message},
                               {"fire_ts", Engine::Time::UtcNow() + notification.GetDelay()},
                               {"data", notification.m_customData}});
        KW::JsonLines::Append(ScheduleFile(), m_scheduled.back());
        return m_lastId;
    }

    void Clear() override {
        m_scheduled.clear();
        KW::JsonLines::Write(ScheduleFile(), {});
    }

    bool PermissionGranted() const override { return Engine::Preferences::GetInt(kPermissionKey) == 1; }
    void SetPermissionGranted(bool granted) override { Engine::Preferences::SetInt(kPermissionKey, granted); }
    /// The desktop asks nothing: the engagement service's prompt is the only one.
    bool AskForPermission() override { return false; }
    /// A desktop notification does not open the game.
    std::optional<Engine::Dictionary> GetLastNotificationData() override { return std::nullopt; }
    bool HasPermission() const override { return PermissionGranted(); }

private:
    void Awake() override {
        Provide();
        m_scheduled = KW::JsonLines::Read(ScheduleFile());
        // Opening the app dismisses what it has shown.
        std::error_code ignored;
        remove(TrayFile(), ignored);
    }

    void Update() override {
        if (std::erase_if(m_scheduled, ShowIfDue) > 0) KW::JsonLines::Write(ScheduleFile(), m_scheduled);
    }

    static bool ShowIfDue(const Engine::Dictionary& notification) {
        if (notification.Get("fire_ts").ToDouble() > Engine::Time::UtcNow()) return false;
        KW::JsonLines::Append(TrayFile(), notification);
        const std::string title = notification.Get("title").ToString();
        Engine::Log::Info("Notification: " + title);
        if (!Engine::Application::IsFocused()) DesktopNotifier::Show(title, notification.Get("text").ToString());
        return true;
    }

    std::vector<Engine::Dictionary> m_scheduled;
    int m_lastId = 0;
};

ENGINE_REGISTER(LocalNotifications);

}  // namespace Brim
