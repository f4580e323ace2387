#include "game/app/notifications/AppServices.h"

#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/core/Debug.h"
#include "framework/core/DictSerialiser.h"
#include "framework/server/ServerWaits.h"
#include "game/app/services/IEngagement.h"

namespace Brim {

/// Tells the engagement service who the server says that the player is.
class EngagementManager final : public Engine::Component {
private:
    void Start() override {
        StartRoutine(KW::Server::RegisterCommandWhenReady("setBrazeUserIds", {this, &EngagementManager::SetUserIds}));
    }

    void SetUserIds(const std::string& json) {
        KW::DictReader reader(json);
        const auto engagement = IEngagement::Instance();
        // A build without the service has nobody to tell; the server names the player again at the next log-in.
        if (!engagement) return KW::Debug::LogWarning("No engagement service to hand the player's ids to");
        if (const auto userId = reader.Read<std::string>("user_id"); !userId.empty()) engagement->ChangeUser(userId);
        for (const auto& [label, alias] : reader.GetHashtable("aliases")) engagement->AddAlias(alias.ToString(), label);
    }
};

void PushMessagingManager::Awake() {
    if (const auto service = IPushMessaging::Instance())
        service->CheckAndFixDependencies({this, &PushMessagingManager::OnDependenciesChecked});
}

void PushMessagingManager::OnDependenciesChecked(IPushMessaging::eDependencyStatus status) {
    if (status != IPushMessaging::eDependencyStatus::Available)
        return KW::Debug::LogErrorCat("Push messaging cannot start: ", status);
    m_app = IPushMessaging::Instance();
    if (!m_app) return;
    m_app->TokenReceived().Add(this, [](const std::string&) {});
    m_app->MessageReceived().Add(this, [](const Engine::Dictionary&) {});
}

/// Accepts the server's choice of an icon, which this platform cannot change.
class AppIconManager final : public Engine::Component {
public:
    static bool GetSupportsAlternateIcons() { return false; }
    /// None while the app shows its own icon, which is always.
    static std::optional<std::string> GetAlternateIconName() { return std::nullopt; }
    static void ChangeIcon(const std::string& iconName) {}
    static void ChangeIconToDefault() {}

private:
    void Start() override {
        StartRoutine(KW::Server::RegisterCommandWhenReady("setAppIcon", {this, [] {}}));
    }
};

ENGINE_REGISTER(EngagementManager);
ENGINE_REGISTER(PushMessagingManager);
ENGINE_REGISTER(AppIconManager);

}  // namespace Brim
