// The partners' promotions. There is no partner to ask, so the right link claims the running one, once for each player.

#include "game/config/rewards/PartnerParams.h"
#include "localserver/Feature.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Mail.h"
#include "localserver/features/Rewards.h"

namespace Brim::LocalServer {
namespace {

/// How one partner's claims are stored and sent.
struct Partner {
    // Names the player's document that holds the claims, keyed by promotion id.
    const char* document;
    const char* command;
    // The key inside a claim that holds its code. For the marketplace it has to stay the
    // "claim_code" that CollectMarketplaceReward compares.
    const char* codeKey;
};

constexpr Partner kMarketplace{"marketplace_promos", "setAmazonMarketplacePromos", "claim_code"};
constexpr Partner kGaming{"gaming_promos", "setPrimeGamingPromos", "claim_id"};

/// By promotion.
Dictionary ClaimsOf(Request& request, const Partner& partner) { return request.Player().Document(partner.document); }

// Sends the partner's whole list each time, not just the claim that changed. The keys are dropped,
// as each claim carries its own "promo_id".
void SendClaims(Request& request, const Partner& partner) {
    const List promos;
    for (const auto& [id, claim] : ClaimsOf(request, partner)) promos.Add(claim);
    request.Command(partner.command, {{"promos", promos}});
}

void Claim(Request& request, const Partner& partner, const PartnerPromotion& promo) {
    const Dictionary claims = ClaimsOf(request, partner);
    // A repeated claim ends here: the first code and its time stay, and nothing is sent.
    if (claims.Has(promo.m_promoId)) return;
    // The code joins the promotion's id and the request's "passthrough": "p1" with "abc" gives
    // "p1:abc".
    claims.Set(promo.m_promoId, Dictionary{{"promo_id", promo.m_promoId},
                                           {partner.codeKey, promo.m_promoId + ":" + request.Text("passthrough")},
                                           {"claimed", true},
                                           {"collect", false},
                                           {"claimed_ts", request.Now()}});
    SendClaims(request, partner);
}

// Pays out only for a promotion that was claimed and not yet collected. A null promo counts as
// nothing to collect.
void Collect(Request& request, const Partner& partner, const PartnerPromotion* promo) {
    const Value* claim = promo ? ClaimsOf(request, partner).Find(promo->m_promoId) : nullptr;
    if (!claim || claim->AsDictionary().Get("collect").ToBool()) return;
    // Changes the stored claim in place, so that SendClaims reports it as collected and a second
    // request stops above.
    claim->AsDictionary().Set("collect", true);
    Grant(request, promo->m_rewards);
    SendClaims(request, partner);
}

void ClaimMarketplaceCode(Request& request) {
    const auto params = AmazonMarketplaceParams::Instance();
    const PartnerPromotion* promo = params->GetCurrentClaimDefintion();
    if (promo && params->IsValidDeeplink(request.Text("deeplink"))) Claim(request, kMarketplace, *promo);
}

void CollectMarketplaceReward(Request& request) {
    // The request names a code and not a promotion, so the claims are searched for it; the key of
    // the match is the promotion's id.
    for (const auto& [id, claim] : ClaimsOf(request, kMarketplace))
        if (claim.AsDictionary().Get("claim_code") == request.Text("claim_code"))
            Collect(request, kMarketplace, AmazonMarketplaceParams::Instance()->GetClaimDefition(id));
}

// Posting and taking the notice both build the tag here, so that the one names what the other
// left.
std::string GamingNoticeTag(const std::string& promoId) { return "prime_gaming:" + promoId; }

/// A claim leaves a notice in the mailbox, out of the inbox's list, which brings up the rewards when the inbox opens;
/// it goes once they are collected.
void ClaimGamingCode(Request& request) {
    const PrimeGamingParams::PromoDefinition* promo = PrimeGamingParams::Instance()->GetCurrentPromo();
    if (!promo || promo->m_deepLink != request.Text("deeplink")) return;
    Claim(request, kGaming, *promo);
    // The notice lasts until the promotion ends: one that finishes at 5000, claimed at 2000, gets
    // a lifetime of 3000.
    PostMail(request, {.tag = GamingNoticeTag(promo->m_promoId),
                       .screen = "PrimeGamingNotificationDialog",
                       .locations = {"prime_gaming"},
                       .lifetime = promo->m_finishTs - request.Now()});
}

/// Only a linked career collects the gaming partner's rewards.
void CollectGamingReward(Request& request) {
    if (!request.Player().Document(kProfile).Get("is_linked").ToBool()) return;
    const std::string promoId = request.Text("promo_id");
    Collect(request, kGaming, PrimeGamingParams::Instance()->GetPromo(promoId));
    // Runs whatever Collect decided, so a notice still there after the rewards were collected is
    // taken too.
    TakeMail(request, request.Player(), GamingNoticeTag(promoId));
}

void SendAllClaims(Request& request) {
    for (const Partner& partner : {kMarketplace, kGaming})
        if (!ClaimsOf(request, partner).IsEmpty()) SendClaims(request, partner);
}

const Feature kPromotions = Feature("promotions")
                                .OnLogin(SendAllClaims)
                                .Handle("claimAmazonMarketplaceCode", ClaimMarketplaceCode)
                                .Handle("collectAmazonMarketplaceReward", CollectMarketplaceReward)
                                .Handle("claimPrimeGamingCode", ClaimGamingCode)
                                .Handle("collectPrimeGamingReward", CollectGamingReward);

}  // namespace
}  // namespace Brim::LocalServer
