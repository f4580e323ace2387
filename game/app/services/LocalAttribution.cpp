#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/AppLinks.h"
#include "engine/platform/BuildInfo.h"
#include "engine/platform/Files.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/Component.h"
#include "framework/core/JsonLines.h"
#include "framework/core/device/Device.h"
#include "framework/core/http/HttpUtils.h"
#include "framework/server/analytics/IAttribution.h"

namespace Brim {

/// The desktop's attribution. Events go to a file of the data folder, and a link resolves to its own parameters: "_dl"
/// is the deep link and "_p" the passthrough value.
class LocalAttribution final : public Engine::Component, public KW::IAttribution {
public:
    void SetCustomUserId(const std::string& userId) override { m_userId = userId; }

    void Report(const std::string& name, const Engine::Dictionary& attributes) override {
        KW::JsonLines::Append(
            Engine::DataFolder() / "attribution.jsonl",
            {{"event", name}, {"ts", Engine::Time::UtcNow()}, {"user_id", m_userId}, {"attributes", attributes}});
    }

    void SetLinkHandler(const LinkHandler& handler) override { m_linkHandler = handler; }

    std::optional<Engine::Dictionary> DeviceInfo() const override {
        // The vendor id is an app-set id: it identifies the device to this app alone.
        return Engine::Dictionary{{"packageName", Engine::BuildInfo::Get().identifier},
                                  {"platform", Engine::PlatformName(Engine::SystemInfo::Get().platform)},
                                  {"asid", KW::Device::Instance().GetVendorID()}};
    }

private:
    void Awake() override {
        Provide();
        Engine::AppLinks::Activated().Add(this, [this](const std::string& url) { StartRoutine(Resolve(url)); });
    }

    void Start() override { StartRoutine(Resolve(Engine::AppLinks::LaunchUrl())); }

    Engine::Routine Resolve(std::string url) {
        // The game hears of the link itself first.
        co_await Engine::NextFrame();
        const std::string deeplink = KW::HttpUtils::GetQueryValue(url, "_dl");
        if (!deeplink.empty()) m_linkHandler(deeplink, KW::HttpUtils::GetQueryValue(url, "_p"));
    }

    std::string m_userId;
    LinkHandler m_linkHandler;
};

ENGINE_REGISTER(LocalAttribution);

}  // namespace Brim
