// The card marketplace. There are no other sellers here, so the server lists cards itself, at the "marketplace" entry's
// "price_zelk_by_rarity" and "exchange_rates".

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "localserver/Feature.h"
#include "localserver/cards/CardMaker.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"

namespace Brim::LocalServer {
namespace {

constexpr int kRecommendations = 6;
/// How long the client may keep a search's answer, or the history.
constexpr double kFreshSeconds = 60;
/// A quick sale pays less than the card would fetch on the market, less a fee.
constexpr float kQuickSellShare = 0.8f;
constexpr float kQuickSellFee = 0.05f;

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

void SendExchangeRates(Request& request) {
    request.Command("setMarketplaceExchangeRates", ExchangeRates(request));
    request.Reply(ExchangeRates(request));
}

/// The values that a search asks for in each group, by the group's name.
Dictionary SearchedValues(const Request& request) {
    Dictionary byType;
    for (const Value& group : request.Field<List>("filters", List())) {
        const Dictionary filter = group.AsDictionary();
        byType.Set(filter.At("type").AsText(), filter.At("values"));
    }
    return byType;
}

bool IsAmong(const Dictionary& searched, std::string_view type, const std::string& value) {
    if (!searched.Has(type)) return true;
    const List values = searched.At(type).AsList();
    return std::ranges::any_of(values, [&](const Value& wanted) { return wanted.AsText() == value; });
}

/// By name, rarity and position: the groups that a card for sale can differ in here.
bool Matches(const BrimItem& card, const Dictionary& searched, const std::string& name) {
    const std::string fullName = Engine::ToLower(card.m_firstName + " " + card.m_secondName);
    return (name.empty() || fullName.find(Engine::ToLower(name)) != std::string::npos) &&
           IsAmong(searched, "Rarity", Engine::EnumName(card.m_rarity)) &&
           IsAmong(searched, "Position", Engine::EnumName(card.Role));
}

void SearchListings(Request& request) {
    const Dictionary searched = SearchedValues(request);
    const std::string name = request.Field<std::string>("name_filter", "");
    const List listings;
    for (const auto& [listingId, defId] : RecommendedCards(request))
        if (Matches(*FindDefinition(defId.AsText()), searched, name))
            listings.Add(Listing(request, listingId, defId.AsText()));
    request.Command("setMarketplaceExchangeRates", ExchangeRates(request));
    request.Reply({{"listings", listings}, {"expire_ts", request.Now() + kFreshSeconds}});
}

Dictionary MarketplaceState(Request& request) { return request.Player().Document("marketplace"); }

bool IsQuickSellable(const BrimItem& card) {
    return card.ItemType() == BrimItem::eItemType::le || card.ItemType() == BrimItem::eItemType::blueprint;
}

/// The offer for each card that can be sold at once; the others get none.
void SendQuickSellOffers(Request& request) {
    const Dictionary prices = request.Params("marketplace").At("price_zelk_by_rarity").AsDictionary();
    const Dictionary stored = DictionaryIn(MarketplaceState(request), "offers");
    const List offers;
    for (const std::string& itemId : request.Field<std::vector<std::string>>("item_ids")) {
        const Engine::Ref<BrimItem> card = FindOwnedItem(request.Player(), itemId);
        if (!card || !IsQuickSellable(*card)) continue;
        const float price = prices.At(Engine::EnumName(card->m_rarity)).ToFloat() * kQuickSellShare;
        const Dictionary offer{{"offer_id", "offer_" + itemId},
                               {"player_item_id", itemId},
                               {"price_zelk", price},
                               {"fee_zelk", price * kQuickSellFee},
                               {"state", "NONE"}};
        stored.Set(offer.At("offer_id").AsText(), offer);
        offers.Add(offer);
    }
    request.Command("setMarketplaceExchangeRates", ExchangeRates(request));
    request.Reply({{"offers", offers}});
}

/// Sells the card at its offer, in credits at the present rates, as the client worked the price out.
void AcceptQuickSellOffer(Request& request) {
    const std::string offerId = request.Text("offer_ids");
    const std::string itemId = request.Text("item_ids");
    const Value offer = DictionaryIn(MarketplaceState(request), "offers").Get(offerId);
    const Engine::Ref<BrimItem> card = FindOwnedItem(request.Player(), itemId);
    if (offer.IsNull() || offer.AsDictionary().At("player_item_id").AsText() != itemId || !card)
        return request.Reply({{"status", "FAILED"}, {"error", "TEXT_QuickSellNoOffer"}});
    // A lineup's card may go, as the dialog warns, but a locked one stays.
    if (IsLocked(*card)) return request.Reply({{"status", "FAILED"}, {"error", "TEXT_QuickSell_Locked"}});

    ExchangeRateData rates;
    ReadInto(rates, ExchangeRates(request));
    if (request.Field<float>("zelk_to_usd", 0) != rates.ZelkToUsdBid())
        return request.Reply({{"status", "EXCHANGE_RATE_CHANGED"}});

    const Dictionary& terms = offer.AsDictionary();
    const float perZelk = rates.ZelkToUsdBid() * rates.UsdToCredits();
    const int credits = Engine::FloorToInt(terms.At("price_zelk").ToFloat() * perZelk) -
                        Engine::CeilToInt(terms.At("fee_zelk").ToFloat() * perZelk);
    const Dictionary sold{{"id", offerId},
                          {"credits", credits},
                          {"operation", "QUICK_SELL"},
                          {"status", "SUCCEEDED"},
                          {"ts", request.Now() * 1000},
                          {"item", MakeCard(card->m_defId, itemId, card->m_level)}};
    RemoveItem(request, itemId);
    Wallet(request).Add(eResourceType::credits, credits);
    ListIn(MarketplaceState(request), "history").Add(sold);
    request.Command("setMarketplaceHistory", {{"history", List{sold}}});
    DictionaryIn(MarketplaceState(request), "offers").Remove(offerId);
    DictionaryIn(MarketplaceState(request), "sold").Set(offerId, true);
    request.Reply({{"status", "SUCCESS"}});
}

/// Nothing here waits on a chain, so a sale has ended by the time anyone asks.
void SendQuickSellStatus(Request& request) {
    const bool sold = DictionaryIn(MarketplaceState(request), "sold").Has(request.Text("offer_id"));
    request.Reply({{"status", sold ? "SUCCESS" : "FAILED"}});
}

void SendHistory(Request& request) {
    const List history = ListIn(request.Player().Document("marketplace"), "history");
    request.Reply({{"history", history}, {"expire_ts", request.Now() + kFreshSeconds}});
}

// TODO: buy and trade, with the trade wire, once there are screens for it.
const Feature kMarketplace = Feature("marketplace")
                                 .OnLogin(SendRecommendations)
                                 .Handle("getMpRecommendations", SendRecommendations)
                                 .Handle("getMpExchangeRates", SendExchangeRates)
                                 .Handle("getMarketplaceListings", SearchListings)
                                 .Handle("getMarketplaceHistory", SendHistory)
                                 .Handle("getInstantSellOffers", SendQuickSellOffers)
                                 .Handle("acceptInstantSellOffers", AcceptQuickSellOffer)
                                 .Handle("getInstantSellStatus", SendQuickSellStatus)
                                 .Handle("getBlockchainNotifications", SendNotifications);

}  // namespace
}  // namespace Brim::LocalServer
