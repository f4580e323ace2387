/*
 * Turns server data into listings, past transactions and exchange rates, and works out what a
 * listing costs in credits. A listing is read in one pass: the raw fields first, then its state
 * from the state text, then ownership, which overrides that state. The cost that came with it
 * stands until RefreshCost replaces it with one worked out from the token price and the rates its
 * caller passes.
 */
#include "game/playerdata/marketplace/MarketplaceItemData.h"

#include <limits>

#include "framework/core/Debug.h"
#include "game/cards/items/BrimItemFactory.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"

namespace Brim {

void ReadOptionalCard(KW::DictSerialiser& reader, std::string_view key, Engine::Ref<BrimItem>& card) {
    // A null value leaves the card as it was, so an object that is read into twice keeps its
    // earlier card.
    if (reader.GetValue(key).IsNull()) return;
    reader.Serialise(key, [&](KW::DictSerialiser& cardReader) { card = BrimItemFactory::SerialiseItem(cardReader); });
}

void ExchangeRateData::Serialise(KW::DictSerialiser& s) {
    s.Serialise("zelk_to_usd_ask", m_zelkToUsdAsk);
    s.Serialise("zelk_to_usd_bid", m_zelkToUsdBid);
    s.Serialise("usd_to_vc", m_usdToCredits);
}

MarketplaceItemData::MarketplaceItemData() : m_shadowPlayer(Engine::Make<BrimPlayerItem>()) {}

MarketplaceListings MarketplaceItemData::ReadListings(KW::DictReader& reader) {
    auto listings = reader.Read<MarketplaceListings>("listings");
    // SerialNumber dereferences m_item without a test, so the listings that are returned must all
    // have a card.
    std::erase_if(listings, [](const auto& listing) { return !listing->m_item; });
    return listings;
}

void MarketplaceItemData::Serialise(KW::DictSerialiser& s) {
    s.Serialise("item_id", m_itemId);
    s.Serialise("listing_id", m_listingId);
    s.Serialise("cost", m_cost);
    s.Serialise("state", m_statePreConversion);
    s.Serialise("expire_ts", m_purchaseTs);
    s.Serialise("price_zelk", m_priceZelk);
    ReadOptionalCard(s, "player", m_item);
    s.Serialise("shadow_player", m_shadowPlayer);

    // The order matters: ConvertState sets m_state from the text just read, and ownership is
    // tested after it, so a listing sent as PURCHASED whose item is owned ends as OWNED.
    ConvertState();
    if (PlayerData::IsOwnedItem(m_itemId)) m_state = eState::OWNED;
    if (!m_item) KW::Debug::LogErrorCat("Listing '", m_listingId, "' is not a PlayerItem (might be a blueprint?)");
    ZelkToUsdRate = PlayerData::GetMarketplaceData()->ExchangeRates().ZelkToUsdAsk();
}

void MarketplaceItemData::ConvertState() {
    // The match is exact, case included. NONE and UNAVAILABLE share one state.
    static constexpr std::pair<std::string_view, eState> kStates[] = {
        {"", eState::AVAILABLE},       {"PENDING", eState::PURCHASING},      {"PURCHASED", eState::PURCHASED},
        {"NONE", eState::UNAVAILABLE}, {"UNAVAILABLE", eState::UNAVAILABLE}, {"FAILED", eState::FAILED},
    };
    for (const auto& [text, state] : kStates) {
        if (text != m_statePreConversion) continue;
        m_state = state;
        return;
    }
    // Unknown text leaves m_state at its earlier value, which is AVAILABLE for a new object.
    KW::Debug::LogError("Improper marketplace item state sent to client: " + m_statePreConversion);
}

std::string MarketplaceItemData::SerialNumber() const { return m_item->SerialNumber(); }

void MarketplaceItemData::RefreshCost(float zelkToUsd, float usdToCredits) {
    ZelkToUsdRate = zelkToUsd;
    // Emptied first, so that credits are all that is left of a cost that came with other
    // resources.
    m_cost.Clear();
    m_cost.SetResource(eResourceType::credits, CalculateCreditsCost(zelkToUsd, usdToCredits));
}

int MarketplaceItemData::CalculateCreditsCost(float zelkToUsd, float usdToCredits) const {
    constexpr int kHighestCost = std::numeric_limits<int>::max();
    // A price of 10 at rates of 0.25 and 101 makes 252.5, which costs 253 credits. The limit is
    // tested before rounding because a double beyond the range of int has no defined conversion to
    // it.
    const double credits = m_priceZelk * zelkToUsd * usdToCredits;
    return credits >= kHighestCost ? kHighestCost : Engine::CeilToInt(credits);
}

void MarketplaceTransactionHistory::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("credits", m_credits);
    s.Serialise("operation", m_operation);
    s.Serialise("status", m_status);
    s.Serialise("ts", m_ts);
    ReadOptionalCard(s, "item", m_item);
}

// A transaction may have no card, and then gives an empty text.
std::string MarketplaceTransactionHistory::SerialNumber() const { return m_item ? m_item->SerialNumber() : ""; }

}  // namespace Brim
