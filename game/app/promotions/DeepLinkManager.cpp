/*
 * Recognises partner links and sees their claims through. An activated link only sets the launch
 * method and the pending flag; the claim itself starts when the attribution service hands over the
 * resolved link. HandleDeepLink then waits for a signed-in player, passes the claim to the partner
 * that knows the link, and lowers the flag at the end. The graph action holds its graph until that
 * flag is down.
 */
#include "game/app/promotions/DeepLinkManager.h"

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "engine/platform/AppLinks.h"
#include "framework/core/Debug.h"
#include "framework/core/http/HttpUtils.h"
#include "framework/server/analytics/IAttribution.h"
#include "game/app/WaitForPlayer.h"
#include "game/app/promotions/PartnerPromotions.h"
#include "game/config/rewards/PartnerParams.h"
#include "game/playerdata/PlayerData.h"

namespace Brim {

/// Finishes when no partner's link is pending.
class WaitForDeepLinkToResolve final : public Engine::GraphAction {
private:
    void OnEnter() override {
        if (!DeepLinkManager::Instance())
            KW::Debug::LogError("Deep Link Manager could not be found - Go to next action");
        // Checks at once, so that with no link pending, or no manager, the graph need not wait for
        // an update.
        OnUpdate();
    }

    void OnUpdate() override {
        if (!DeepLinkManager::Instance() || !DeepLinkManager::Instance()->LinkPending()) Finish();
    }
};

ENGINE_REGISTER(WaitForDeepLinkToResolve);
ENGINE_REGISTER(DeepLinkManager);

void DeepLinkManager::Awake() {
    SingletonComponent::Awake();
    KW::IAttribution::Instance()->SetLinkHandler({this, &DeepLinkManager::OnAttributionLinkResolved});
    Engine::AppLinks::Activated().Add(this, &DeepLinkManager::OnAppLinkActivated);
    // The link that launched the app takes the same path as those activated while it runs.
    OnAppLinkActivated(Engine::AppLinks::LaunchUrl());
}

void DeepLinkManager::OnAppLinkActivated(const std::string& url) {
    const std::string deeplink = KW::HttpUtils::GetQueryValue(url, "_dl");
    // Links without this marker change neither the launch method nor the pending flag.
    if (!Engine::Contains(deeplink, "brimduelry")) return;
    if (Engine::Contains(deeplink, "amzcollect")) {
        m_launchMethod = eLaunchMethod::AMAZON_MP;
    } else {
        m_launchMethod = Engine::Contains(deeplink, "pgcl") ? eLaunchMethod::PRIME_GAMING : eLaunchMethod::OTHER;
    }
    // A link with "amzcollect" or "pgcl" is pending, any other marked link is not.
    m_linkPending = m_launchMethod != eLaunchMethod::OTHER;
}

void DeepLinkManager::OnAttributionLinkResolved(const std::string& deeplink, const std::string& passthrough) {
    StartRoutine(HandleDeepLink(deeplink, passthrough));
}

// Takes its strings by value, since the routine goes on after the caller's references may have
// ended.
Engine::Routine DeepLinkManager::HandleDeepLink(std::string deeplink, std::string passthrough) {
    // A claim that finally fails restarts the client without calling back, so the next sign-in claims again.
    for (;;) {
        // Signing in brings the current promotions, even if there are none.
        co_await WaitForPlayer();
        const Engine::Handle<PlayerData> player = PlayerData::Instance();
        // Each attempt has its own flag, shared with its callback. A late answer to an abandoned
        // attempt therefore cannot settle the next one, and the flag outlives whichever side
        // finishes first.
        const auto settled = std::make_shared<bool>(false);
        if (!Claim(deeplink, passthrough, {this, [settled] { *settled = true; }})) break;
        // The player's going away ends the wait as well; with the claim still unsettled, the loop
        // then starts over at the next sign-in.
        co_await Engine::WaitUntil([settled, player] { return *settled || !player; });
        if (*settled) break;
    }
    m_linkPending = false;
}

// The result says whether a partner took the link, not whether the claim succeeded. On false,
// settle is never called, so the caller must not wait for it.
bool DeepLinkManager::Claim(const std::string& deeplink, const std::string& passthrough,
                            const Engine::Callback<>& settle) {
    if (PrimeGamingParams::Instance()->IsValidDeeplink(deeplink)) {
        PrimeGamingManager::Instance()->ClaimCode(passthrough, deeplink, settle);
    } else if (AmazonMarketplaceParams::Instance()->IsValidDeeplink(deeplink)) {
        AmazonMarketplaceManager::Instance()->ClaimCode(passthrough, deeplink, settle);
    } else {
        return false;
    }
    return true;
}

}  // namespace Brim
