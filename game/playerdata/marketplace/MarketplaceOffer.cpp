/*
 * Keeps one card's quick-sell quote in step with the server's answers and the exchange rates, and
 * turns its token amounts into credits. What a sort needs lives in m_key, and the methods that
 * change it publish it, so that the cache's copy stays equal. OnResult takes an answer, prices it
 * and derives the state from it, while the setters move the state along between answers.
 */
#include "game/playerdata/marketplace/MarketplaceOffer.h"

#include "framework/core/SyncedTime.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"

namespace Brim {
namespace {

// The quote's NONE means that no deal has begun, so the offer is open. FAILED falls to the
// default, so an offer can hold quote data and still count as NoOffer.
MarketplaceOffer::eState StateOf(const MarketplaceOfferData& quote) {
    switch (quote.m_eState) {
        case MarketplaceOfferData::eState::NONE: return MarketplaceOffer::eState::HasOffer;
        case MarketplaceOfferData::eState::PENDING: return MarketplaceOffer::eState::OfferAcceptedAndPending;
        case MarketplaceOfferData::eState::SUCCESS: return MarketplaceOffer::eState::Sold;
        default: return MarketplaceOffer::eState::NoOffer;
    }
}

}  // namespace

void MarketplaceOfferData::Serialise(KW::DictSerialiser& s) {
    s.Serialise("offer_id", m_offerId);
    s.Serialise("player_item_id", m_itemId);
    s.Serialise("price_zelk", m_priceZelk);
    s.Serialise("fee_zelk", m_feeZelk);
    s.Serialise("state", m_eState);
}

std::optional<std::string> MarketplaceOffer::OfferId() const {
    return m_offerData ? std::optional(m_offerData->m_offerId) : std::nullopt;
}

void MarketplaceOffer::SetNextEligibleRequestTs(double ts) {
    m_key.nextEligibleRequestTs = ts;
    Publish();
}

void MarketplaceOffer::OnResult(const std::optional<MarketplaceOfferData>& offerData) {
    // A locked offer keeps its times too, so Ts still tells when the last accepted answer came.
    if (Locked) return;

    m_offerData = offerData;
    // The next request time becomes now and not 0, so the debounce adds no wait after an answer,
    // and the expiry time alone decides when to ask again.
    m_key.ts = m_key.nextEligibleRequestTs = KW::SyncedTime::GetCurrentTimeInSeconds();
    // RefreshPrice returns early without a quote, so the previous quote's amounts have to be
    // emptied here.
    m_cost.Clear();
    m_fee.Clear();
    RefreshPrice();
    m_key.state = m_offerData ? StateOf(*m_offerData) : eState::NoOffer;
    // Without a quote RefreshPrice has not touched the key, and this brings its credits in line
    // with the emptied cost.
    m_key.credits = m_cost.GetResourceAmount(eResourceType::credits);
    Publish();
}

void MarketplaceOffer::RefreshPrice() {
    if (!m_offerData) return;

    const ExchangeRateData rates = PlayerData::GetMarketplaceData()->ExchangeRates();
    ZelkToUsdRate = rates.ZelkToUsdBid();
    m_cost.Clear();
    m_cost.SetResource(eResourceType::credits, CalculateOfferPrice(ZelkToUsdRate, rates.UsdToCredits()));
    m_fee.Clear();
    m_fee.SetResource(eResourceType::credits, CalculateOfferFee(ZelkToUsdRate, rates.UsdToCredits()));
    m_key.credits = m_cost.GetResourceAmount(eResourceType::credits);
    Publish();
}

int MarketplaceOffer::CalculateOfferPrice(float rate, float usdToCredits) const {
    // A price of 10 at rates of 0.25 and 101 makes 252.5 and pays 252, while a fee of 1 makes
    // 25.25 and takes 26.
    return m_offerData ? Engine::FloorToInt(m_offerData->m_priceZelk * rate * usdToCredits) : 0;
}

int MarketplaceOffer::CalculateOfferFee(float rate, float usdToCredits) const {
    return m_offerData ? Engine::CeilToInt(m_offerData->m_feeZelk * rate * usdToCredits) : 0;
}

void MarketplaceOffer::SetUpdating() {
    m_key.state = eState::Updating;
    Publish();
}

void MarketplaceOffer::SetPending() {
    // UpdateOffer starts from the held quote, so the quote is marked as well as the key.
    if (m_offerData) m_offerData->m_eState = MarketplaceOfferData::eState::PENDING;
    m_key.state = eState::OfferAcceptedAndPending;
    Publish();
}

void MarketplaceOffer::SetHasOffer() {
    // The quote, its price and Ts stay as they were, so it goes stale when it would have anyway.
    m_key.state = eState::HasOffer;
    Publish();
}

}  // namespace Brim
