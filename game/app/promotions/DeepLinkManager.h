#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Enum.h"
#include "framework/core/SingletonComponent.h"

namespace Brim {

/// Turns a partner's link into a claim. The link that opens the app only announces one: the claim is sent when the
/// attribution service has resolved it.
class DeepLinkManager : public KW::SingletonComponent<DeepLinkManager> {
public:
    ENGINE_ENUM(eLaunchMethod, NONE, PRIME_GAMING, AMAZON_MP, OTHER);

    eLaunchMethod LaunchMethod() const { return m_launchMethod; }
    /// A partner's link was seen, and its claim has not finished.
    bool LinkPending() const { return m_linkPending; }

private:
    void Awake() override;
    void OnAppLinkActivated(const std::string& url);
    void OnAttributionLinkResolved(const std::string& deeplink, const std::string& passthrough);
    Engine::Routine HandleDeepLink(std::string deeplink, std::string passthrough);
    /// False for a link of neither partner.
    bool Claim(const std::string& deeplink, const std::string& passthrough, const Engine::Callback<>& settle);

    eLaunchMethod m_launchMethod = eLaunchMethod::NONE;
    bool m_linkPending = false;
};

}  // namespace Brim
