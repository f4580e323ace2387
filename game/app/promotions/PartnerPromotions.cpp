/*
 * Keeps the player's promotion records for two partners and sends claims and collections to the
 * server. Each manager registers a command in Start, and the server's message then replaces that
 * manager's whole list through SetPromos. Claiming and collecting go through Send and leave the
 * lists untouched, so a query shows the new state only after the next SetPromos. Lookups return
 * copies of the records.
 */
#include "game/app/promotions/PartnerPromotions.h"

#include "engine/core/Type.h"
#include "framework/core/ListExtensions.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerWaits.h"
#include "game/app/WaitForPlayer.h"

namespace Brim {
namespace {

using KW::Server::TransactionLogic;
using Claim = AmazonMarketplaceManager::Claim;
using Promo = PrimeGamingManager::Promo;

// The transaction finishes after this function has returned, so the lambda holds its own copy of
// the callback.
void Send(const std::string& handlerId, const Engine::Dictionary& fields, const Engine::Callback<>& callback = {}) {
    Engine::Make<KW::Server::GenericServerTransactionLogic>(handlerId, fields, TransactionLogic::ORDER_DEPENDENT)
        ->Submit(TransactionLogic::TransactionFinishedFunc::Unowned([callback] { callback(); }));
}

// The parameters are taken by value because the routine can wait long after ClaimCode has
// returned, when references to its arguments could be gone.
Engine::Routine DoClaimCode(std::string handlerId, std::string passthrough, std::string deeplink,
                            Engine::Callback<> callback) {
    co_await WaitForPlayer();
    Send(handlerId, {{"passthrough", passthrough}, {"deeplink", deeplink}}, callback);
}

// Returns a copy, so a result stays usable when SetPromos replaces the list that it came from. The
// member pointer picks the key, which lets one search serve claim codes, promotion ids and claim
// ids.
template <class Record>
std::optional<Record> Find(const std::vector<Record>& records, std::string Record::* member, const std::string& key) {
    const Record* found = KW::ListExtensions::FindBy(records, member, key);
    return found ? std::optional(*found) : std::nullopt;
}

}  // namespace

ENGINE_REGISTER(AmazonMarketplaceManager);
ENGINE_REGISTER(PrimeGamingManager);

void Claim::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("promo_id", m_promoId);
    serialiser.Serialise("claim_code", m_claimCode);
    serialiser.Serialise("claimed", m_claimed);
    // The key is "collect" although the member is m_collected; the server's JSON has to use the
    // key.
    serialiser.Serialise("collect", m_collected);
    serialiser.Serialise("claimed_ts", m_claimedTS);
    serialiser.Serialise("rewards", m_rewards);
}

void AmazonMarketplaceManager::Start() {
    StartRoutine(KW::Server::RegisterCommandWhenReady("setAmazonMarketplacePromos",
                                                      {this, &AmazonMarketplaceManager::SetPromos}));
}

// The new list replaces the old one instead of being merged, so a claim missing from the message
// is gone here too.
void AmazonMarketplaceManager::SetPromos(const std::string& json) {
    m_claims = KW::DictReader(json).Read<std::vector<Claim>>("promos");
}

std::optional<Claim> AmazonMarketplaceManager::GetClaim(const std::string& claimCode) const {
    return Find(m_claims, &Claim::m_claimCode, claimCode);
}

// Filters a copy, which keeps the order of m_claims; an unknown promotion gives an empty vector.
std::vector<Claim> AmazonMarketplaceManager::GetClaims(const std::string& promoId) const {
    std::vector<Claim> claims = m_claims;
    std::erase_if(claims, [&](const Claim& claim) { return claim.m_promoId != promoId; });
    return claims;
}

bool AmazonMarketplaceManager::HasUncollectedRewards() const {
    return std::ranges::any_of(m_claims, &Claim::IsUncollected);
}

void AmazonMarketplaceManager::ClaimCode(const std::string& passthrough, const std::string& deeplink,
                                         const Engine::Callback<>& callback) {
    StartRoutine(DoClaimCode("claimAmazonMarketplaceCode", passthrough, deeplink, callback));
}

// A code that matches no record sends nothing. If several records share the code, one that is not
// yet collected is enough to send the request, and it is sent once.
void AmazonMarketplaceManager::CollectRewards(const std::string& claimCode) {
    const auto isDue = [&](const Claim& claim) { return claim.m_claimCode == claimCode && !claim.m_collected; };
    if (std::ranges::any_of(m_claims, isDue)) Send("collectAmazonMarketplaceReward", {{"claim_code", claimCode}});
}

void Promo::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("promo_id", m_promoId);
    serialiser.Serialise("claim_id", m_claimId);
    serialiser.Serialise("claimed", m_claimed);
    serialiser.Serialise("collect", m_collected);
}

void PrimeGamingManager::Start() {
    StartRoutine(KW::Server::RegisterCommandWhenReady("setPrimeGamingPromos", {this, &PrimeGamingManager::SetPromos}));
}

void PrimeGamingManager::SetPromos(const std::string& json) {
    m_promos = KW::DictReader(json).Read<std::vector<Promo>>("promos");
}

std::optional<Promo> PrimeGamingManager::GetPromo(const std::string& promoId) const {
    return Find(m_promos, &Promo::m_promoId, promoId);
}

std::optional<Promo> PrimeGamingManager::GetPromoForClaimID(const std::string& claimId) const {
    return Find(m_promos, &Promo::m_claimId, claimId);
}

bool PrimeGamingManager::HasUncollectedRewards() const { return std::ranges::any_of(m_promos, &Promo::IsUncollected); }

void PrimeGamingManager::ClaimCode(const std::string& passthrough, const std::string& deeplink,
                                   const Engine::Callback<>& callback) {
    StartRoutine(DoClaimCode("claimPrimeGamingCode", passthrough, deeplink, callback));
}

// A promotion missing from the list is still sent, since the server may know more than the last
// SetPromos told. Only a record already marked as collected stops the request, and then the
// callback is not called either.
void PrimeGamingManager::CollectRewards(const std::string& promoId, const Engine::Callback<>& callback) {
    const std::optional<Promo> promo = GetPromo(promoId);
    if (!promo || !promo->m_collected) Send("collectPrimeGamingReward", {{"promo_id", promoId}}, callback);
}

}  // namespace Brim
