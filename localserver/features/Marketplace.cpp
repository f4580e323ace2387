// The card marketplace. There are no other sellers here, so the server lists cards itself, at the "marketplace" entry's
// "price_zelk_by_rarity" and "exchange_rates".

#include "engine/core/Format.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "localserver/Feature.h"
#include "localserver/cards/CardMaker.h"

namespace Brim::LocalServer {
namespace {

constexpr int kRecommendations = 6;

Dictionary ExchangeRates(const Request& request) {
    return request.Params("marketplace").At("exchange_rates").AsDictionary();
}

/// The definition ids of the cards on offer to the player, by listing id. Any that are missing are picked now.
Dictionary RecommendedCards(Request& request) {
    const Dictionary state = request.Player().Document("marketplace");
    const Dictionary cards = DictionaryIn(state, "recommended");
    while (cards.Count() < kRecommendations) {
        const int serial = state.Get("listed").ToInt() + 1;
        state.Set("listed", serial);
        const auto definition = PickDefinition(
            request.Random(), [](const BrimItem& card) { return card.ItemType() == BrimItem::eItemType::le; });
        cards.Set(Engine::Format("listing_{0}", serial), definition->m_defId);
    }
    return cards;
}

Dictionary Listing(const Request& request, const std::string& listingId, const std::string& defId) {
    const Engine::Ref<BrimItem> definition = FindDefinition(defId);
    const Dictionary prices = request.Params("marketplace").At("price_zelk_by_rarity").AsDictionary();

    ExchangeRateData rates;
    ReadInto(rates, ExchangeRates(request));
    MarketplaceItemData priced;
    priced.m_priceZelk = prices.At(Engine::EnumName(definition->m_rarity)).ToFloat();
    priced.RefreshCost(rates.ZelkToUsdAsk(), rates.UsdToCredits());

    const std::string itemId = listingId + "_card";
    return {{"listing_id", listingId},
            {"item_id", itemId},
            {"price_zelk", priced.m_priceZelk},
            {"cost", ToDictionary(priced.m_cost)},
            {"player", MakeCard(defId, itemId)},
            {"shadow_player", MakeCard("shadow_" + Engine::EnumName(definition->Role), "")}};
}

void SendRecommendations(Request& request) {
    const List listings;
    for (const auto& [listingId, defId] : RecommendedCards(request))
        listings.Add(Listing(request, listingId, defId.AsText()));
    // The rates go first, since a listing notes the one that it was priced at.
    request.Command("setMarketplaceExchangeRates", ExchangeRates(request));
    request.Command("setMarketplaceListings", {{"listings", listings}});
}

/// Nothing here waits on a chain, so there is never anything to tell.
void SendNotifications(Request& request) { request.Command("setBlockchainNotifications", {{"notifications", List()}}); }

// TODO: search, buy, quick-sell and trade, with the history and the trade wire, once there are screens for it.
const Feature kMarketplace = Feature("marketplace")
                                 .OnLogin(SendRecommendations)
                                 .Handle("getMpRecommendations", SendRecommendations)
                                 .Handle("getBlockchainNotifications", SendNotifications);

}  // namespace
}  // namespace Brim::LocalServer
