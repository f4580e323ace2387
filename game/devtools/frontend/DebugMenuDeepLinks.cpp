// The debug menu's page of the partners' links: each opens the app as the partner's link would.

#include <fmt/format.h>
#include <imgui.h>

#include <array>

#include "engine/core/Type.h"
#include "engine/platform/AppLinks.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/analytics/RecordInstallReferrer.h"
#include "game/app/promotions/DeepLinkManager.h"
#include "game/app/promotions/PartnerPromotions.h"
#include "game/config/rewards/PartnerParams.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace Brim {

using KW::Shared::DebugMenu;

/// The passthrough value goes with the link, as a partner's code does. Once the claim is settled, the partner's reward
/// is offered at once, as after the lessons, rather than at the next visit to the menus.
class DebugMenuDeepLinks final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuDeepLinks() : DebugMenuPage("Deep Links") {}

private:
    void OnDebugGUI() override;
    void DrawLink(const std::string& title, const std::string& deeplink);
    Engine::Routine OfferRewardWhenClaimed();

    std::array<char, 64> m_code{"DEVCODE"};
    int m_opened = 0;
    std::string m_referrerSent;
};

ENGINE_REGISTER(DebugMenuDeepLinks);

void DebugMenuDeepLinks::OnDebugGUI() {
    if (const auto manager = DeepLinkManager::Instance())
        DebugMenu::Label(fmt::format("Launch method : {0}, link pending : {1}",
                                     Engine::EnumName(manager->LaunchMethod()),
                                     manager->LinkPending() ? "True" : "False"));
    ImGui::SetNextItemWidth(160);
    ImGui::InputText("Code", m_code.data(), m_code.size());
    if (const auto amazon = AmazonMarketplaceParams::Instance(); amazon && !amazon->m_deepLink.empty())
        DrawLink("Marketplace partner", amazon->m_deepLink);
    if (const auto prime = PrimeGamingParams::Instance()) {
        for (const auto& promo : prime->m_promos) DrawLink("Gaming partner " + promo.m_promoId, promo.m_deepLink);
    }
    if (m_opened > 0) DebugMenu::Label(fmt::format("Links opened : {0}", m_opened));
    // What a store tells an app of the link that it was installed from; the code stands for the link.
    if (DebugMenu::Button("Install referrer")) {
        Engine::Make<KW::Server::RecordInstallReferrer>(m_code.data())->Submit();
        m_referrerSent = m_code.data();
    }
    if (!m_referrerSent.empty()) DebugMenu::Label("Install referrer sent : " + m_referrerSent);
}

void DebugMenuDeepLinks::DrawLink(const std::string& title, const std::string& deeplink) {
    const bool pressed = DebugMenu::Button(title);
    ImGui::SameLine();
    DebugMenu::Label(deeplink);
    if (!pressed) return;
    ++m_opened;
    Engine::AppLinks::Activated().Raise(fmt::format("https://link.invalid/?_dl={0}&_p={1}", deeplink, m_code.data()));
    StartRoutine(OfferRewardWhenClaimed());
}

Engine::Routine DebugMenuDeepLinks::OfferRewardWhenClaimed() {
    // The attribution resolves the link a frame later.
    co_await Engine::NextFrame();
    co_await Engine::NextFrame();
    co_await Engine::WaitUntil(
        [] { return !DeepLinkManager::Instance() || !DeepLinkManager::Instance()->LinkPending(); });
    const auto partner = AmazonMarketplaceManager::Instance();
    if (partner && partner->HasUncollectedRewards())
        KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_COLLECT_AMAZON_POST_TUTORIAL", "game");
}

}  // namespace Brim
