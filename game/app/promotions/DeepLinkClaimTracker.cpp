/*
 * Logs an analytics event whenever a claim code reaches a step other than its last one. The last
 * step of each code is held in memory only, so a new tracker starts every code afresh. Callers
 * either name the code or have the tracker pick an uncollected one, and both ways end in OnStep.
 */
#include "game/app/promotions/DeepLinkClaimTracker.h"

#include "engine/core/Type.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/promotions/PartnerPromotions.h"

namespace Brim {
namespace {

constexpr const char* kEvent = "new_user_flow";

// A code known to neither partner gives nothing, and the event then goes out without a promotion
// id.
std::optional<std::string> PromoIdOf(const std::string& claimCode) {
    if (const auto claim = AmazonMarketplaceManager::Instance()->GetClaim(claimCode)) return claim->m_promoId;
    if (const auto promo = PrimeGamingManager::Instance()->GetPromoForClaimID(claimCode)) return promo->m_promoId;
    return std::nullopt;
}

template <class Record>
std::string LastUncollectedCode(const std::vector<Record>& records, std::string Record::* code) {
    // Searches from the back: with the first and third of four records uncollected, the third is
    // chosen.
    const auto found = std::find_if(records.rbegin(), records.rend(), std::mem_fn(&Record::IsUncollected));
    return found == records.rend() ? "" : (*found).*code;
}

}  // namespace

ENGINE_REGISTER(DeepLinkClaimTracker);

void DeepLinkClaimTracker::Start() {
    KW::CoreAnalytics::RegisterSchema(kEvent, KW::CoreAnalytics::GameSchema(kEvent, "1-0-0"), true);
}

void DeepLinkClaimTracker::OnStep(eStep step, const std::string& claimCode) {
    if (claimCode.empty()) return;
    // Stores the new step and yields the old one, or none for a new code. A first welcome_screen
    // is logged without a previous step, a second is dropped, and ftue_start after it is logged
    // with welcome_screen as previous. Going back to an older step is logged too, as only the last
    // is compared.
    const eStep last = std::exchange(m_lastStep.try_emplace(claimCode, eStep::none).first->second, step);
    if (last == step) return;

    const Engine::Dictionary params{{"step", Engine::EnumName(step)}, {"claim_code", claimCode}};
    if (last != eStep::none) params.Set("previous_step", Engine::EnumName(last));
    if (const std::optional<std::string> promoId = PromoIdOf(claimCode)) params.Set("promo_id", *promoId);
    KW::CoreAnalytics::Log(kEvent, params);
}

void DeepLinkClaimTracker::SendStepIfClaimUncollected(eStep logStep) {
    std::string code = LastUncollectedCode(AmazonMarketplaceManager::Instance()->Claims(),
                                           &AmazonMarketplaceManager::Claim::m_claimCode);
    if (code.empty())
        code = LastUncollectedCode(PrimeGamingManager::Instance()->Promos(), &PrimeGamingManager::Promo::m_claimId);
    OnStep(logStep, code);
}

}  // namespace Brim
