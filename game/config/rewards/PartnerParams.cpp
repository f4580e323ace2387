/*
 * Loads two partners' promotions and finds them by id, by link or by the current time. Both
 * entries go through SerialisePromos, which sorts by start when reading, and the queries for the
 * current and next promotion lean on that order. Time comes from SyncedTime at each call, so the
 * same query can change its answer without a new read.
 */
#include "game/config/rewards/PartnerParams.h"

#include "engine/core/Type.h"
#include "engine/platform/Culture.h"
#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"

namespace Brim {
namespace {

using KW::ListExtensions::FindBy;

bool HasYetToStart(const PartnerPromotion& promo) {
    return promo.m_startTs > KW::SyncedTime::GetCurrentTimeInSeconds();
}

bool IsRunning(const PartnerPromotion& promo) {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // Both bounds are strict, so a promotion is over at the very second of its finish.
    return promo.m_startTs < now && now < promo.m_finishTs;
}

template <class Promotion>
void SerialisePromos(KW::DictSerialiser& serialiser, std::vector<Promotion>& promos) {
    serialiser.Serialise("promos", promos);
    // Starts of 300, 100 and 200 become 100, 200 and 300, so at 150 the nearest promotion still to
    // come is the one at 200. Writing leaves the order untouched.
    if (serialiser.IsReading()) KW::ListExtensions::SortAscending(promos, &Promotion::m_startTs);
}

}  // namespace

KW_REGISTER_PARAMS(PrimeGamingParams);
KW_REGISTER_PARAMS(AmazonMarketplaceParams);

void PartnerPromotion::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("promo_id", m_promoId);
    serialiser.Serialise("campaign_ids", m_campaignIds);
    serialiser.Serialise("start_ts", m_startTs);
    serialiser.Serialise("finish_ts", m_finishTs);
    serialiser.Serialise("rewards", m_rewards);
}

// The name is in the current culture's language, so it is for display and not for comparing.
std::string PartnerPromotion::GetMonth() const { return Engine::Culture::Current().FormatDate(m_startTs, "MMMM"); }

void PrimeGamingParams::PromoDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("type", m_type);
    // The shared fields sit in the same dictionary as "type" and "deeplink", not in one nested
    // below it.
    PartnerPromotion::Serialise(serialiser);
    serialiser.Serialise("deeplink", m_deepLink);
}

void PrimeGamingParams::Serialise(KW::DictSerialiser& serialiser) { SerialisePromos(serialiser, m_promos); }

const PrimeGamingParams::PromoDefinition* PrimeGamingParams::GetPromo(const std::string& promoId) const {
    return FindBy(m_promos, &PromoDefinition::m_promoId, promoId);
}

const PrimeGamingParams::PromoDefinition* PrimeGamingParams::GetCurrentPromo() const {
    return FindBy(m_promos, IsRunning, true);
}

const PrimeGamingParams::PromoDefinition* PrimeGamingParams::GetNextPromo() const {
    return FindBy(m_promos, HasYetToStart, true);
}

bool PrimeGamingParams::IsValidDeeplink(const std::string& deeplink) const {
    // A promotion without a link holds an empty string, which an empty query would match if it
    // weren't refused first. Any promotion's link is accepted, whether it is running or not.
    return !deeplink.empty() && FindBy(m_promos, &PromoDefinition::m_deepLink, deeplink) != nullptr;
}

void AmazonMarketplaceParams::Serialise(KW::DictSerialiser& serialiser) {
    // The claims are stored under "promos" too, despite the member's name.
    SerialisePromos(serialiser, m_claims);
    serialiser.Serialise("deeplink", m_deepLink);
}

const PartnerPromotion* AmazonMarketplaceParams::GetClaimDefition(const std::string& promoId) const {
    return FindBy(m_claims, &ClaimDefinition::m_promoId, promoId);
}

const PartnerPromotion* AmazonMarketplaceParams::GetCurrentClaimDefintion() const {
    return FindBy(m_claims, IsRunning, true);
}

const PartnerPromotion* AmazonMarketplaceParams::GetNextClaim() const { return FindBy(m_claims, HasYetToStart, true); }

}  // namespace Brim
