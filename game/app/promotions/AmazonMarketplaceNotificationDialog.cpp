/*
 * Walks the player through the uncollected claims of the marketplace partner. Activation takes a
 * filtered copy of the manager's claims, and the front of that copy is always the one on show.
 * Collecting removes it, tells the manager and the funnel tracker its code, and brings up the
 * next; an empty list ends the screen with "ON_DONE".
 */
#include "engine/core/Type.h"
#include "framework/core/ListExtensions.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/app/promotions/DeepLinkClaimTracker.h"
#include "game/app/promotions/PartnerPromotions.h"
#include "game/config/rewards/PartnerParams.h"

namespace Brim {

/// Offers the marketplace partner's uncollected rewards, one after another.
class AmazonMarketplaceNotificationDialog final : public Engine::Component,
                                                  public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<AmazonMarketplaceNotificationDialog>& type) {
        type.Handler("OnCollect", &AmazonMarketplaceNotificationDialog::OnCollect);
    }

    void OnScreenActivated() override {
        m_claims = AmazonMarketplaceManager::Instance()->Claims();
        std::erase_if(m_claims, std::not_fn(&AmazonMarketplaceManager::Claim::IsUncollected));
        ShowNext();
    }

private:
    void OnCollect() {
        // A press that arrives after the last claim has gone must not pop from an empty list.
        if (m_claims.empty()) return;
        // Only the dialog's own copy shrinks here, so the walk does not depend on when the manager
        // updates its claims.
        const std::string code = KW::ListExtensions::PopFront(m_claims).m_claimCode;
        AmazonMarketplaceManager::Instance()->CollectRewards(code);
        DeepLinkClaimTracker::Instance()->OnStep(DeepLinkClaimTracker::eStep::welcome_screen, code);
        ShowNext();
    }

    void ShowNext() {
        if (m_claims.empty()) {
            GetComponent<KW::Frontend::FEScreen>()->SendFlowEvent("ON_DONE");
            return;
        }
        // A promotion missing from the configuration shows empty rewards, yet its claim can still
        // be collected.
        const PartnerPromotion* promo =
            AmazonMarketplaceParams::Instance()->GetClaimDefition(m_claims.front().m_promoId);
        const RewardsDefinition rewards = promo ? promo->m_rewards : RewardsDefinition();
        GetComponent<KW::Frontend::UIDataDictionary>()->SetVariable("rewards", Engine::Value::From(rewards));
    }

    std::vector<AmazonMarketplaceManager::Claim> m_claims;
};

ENGINE_REGISTER(AmazonMarketplaceNotificationDialog);

}  // namespace Brim
