// The card marketplace. Its listings are shared by all players: cards that players have put up for sale, at the
// outside market's page "marketplace/list", and cards of the market's own sellers, who keep it stocked. Prices are in
// tokens, at the "marketplace" entry's "price_zelk_by_rarity", and are paid in credits at its "exchange_rates".

#include <algorithm>
#include <set>

#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "game/cards/inventory/InventoryFilter.h"
#include "game/cards/items/BrimItemFactory.h"
#include "game/playerdata/marketplace/MarketplaceConfig.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/cards/CardMaker.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Training.h"
#include "localserver/features/Wallet.h"

namespace Brim::LocalServer {
namespace {

constexpr int kRecommendations = 6;
/// The market's own sellers list more cards whenever fewer than this many are for sale.
constexpr int kLeastListings = 24;
constexpr int kHighestListedLevel = 4;
/// How long the client may keep a search's answer, or the history.
constexpr double kFreshSeconds = 60;
/// A quick sale pays less than the card would fetch on the market, less a fee.
constexpr float kQuickSellShare = 0.8f;
constexpr float kQuickSellFee = 0.05f;
/// The market keeps this share of what a player's card sells for.
constexpr float kSaleFee = 0.05f;
constexpr float kHighestPriceZelk = 1e6f;
/// How long a quick trade's quote holds, as the "marketplace" entry tells the client.
constexpr double kQuoteSeconds = 900;

Dictionary ExchangeRates(const Request& request) {
    return request.Params("marketplace").At("exchange_rates").AsDictionary();
}

ExchangeRateData Rates(const Request& request) {
    ExchangeRateData rates;
    ReadInto(rates, ExchangeRates(request));
    return rates;
}

float PriceOf(const Request& request, const BrimItem& card) {
    return request.Params("marketplace")
        .At("price_zelk_by_rarity")
        .AsDictionary()
        .At(Engine::EnumName(card.m_rarity))
        .ToFloat();
}

/// What the buyer pays now, rounded up as the client rounds it.
int CreditsCost(const Request& request, float priceZelk) {
    const ExchangeRateData rates = Rates(request);
    MarketplaceItemData priced;
    priced.m_priceZelk = priceZelk;
    return priced.CalculateCreditsCost(rates.ZelkToUsdAsk(), rates.UsdToCredits());
}

// The shared market: "listings" by listing id, each with its "card", "price_zelk" and "seller" (empty for the market's
// own sellers); "sold" by listing id, the buyer; "proceeds" by seller, the credits owed to each; and the "listed"
// count.
Dictionary Market(Request& request) { return request.Shared().Document("market"); }
Dictionary Listings(Request& request) { return DictionaryIn(Market(request), "listings"); }

std::string NewListingId(Request& request) {
    const Dictionary market = Market(request);
    const int serial = market.Get("listed").ToInt() + 1;
    market.Set("listed", serial);
    return Engine::Format("listing_{0}", serial);
}

// The trade wire: the latest news of the market, under "wire" in the shared market, which the hub's ticker runs.
constexpr std::size_t kWireLength = 20;

List Wire(Request& request) { return ListIn(Market(request), "wire"); }

void SendTradeWire(Request& request) { request.Command("setTradeWireMessages", {{"messages", Wire(request)}}); }

std::string NameOf(const Dictionary& card) {
    KW::DictReader reader(card);
    const Engine::Ref<BrimItem> item = BrimItemFactory::SerialiseItem(reader);
    return item ? item->m_name : std::string();
}

/// A piece of news, which the player who made it sees at once.
void AddToWire(Request& request, const std::string& message) {
    auto& items = Wire(request).Items();
    items.emplace_back(message);
    if (items.size() > kWireLength) items.erase(items.begin(), items.end() - kWireLength);
    SendTradeWire(request);
}

/// Credits as the game writes them, thousands separated.
std::string Grouped(int credits) {
    std::string digits = std::to_string(credits);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return digits;
}

void WireSale(Request& request, const Dictionary& card, int credits) {
    const std::string buyer = request.Player().Document(kProfile).Get("name").ToString();
    AddToWire(request, Engine::Format("{0} signed {1} for {2} credits", buyer.empty() ? "A coach" : buyer, NameOf(card),
                                      Grouped(credits)));
}

void AddListing(Request& request, const Dictionary& card, float priceZelk, const std::string& seller) {
    const std::string listingId = NewListingId(request);
    Listings(request).Set(listingId, Dictionary{{"listing_id", listingId},
                                                {"card", card},
                                                {"price_zelk", priceZelk},
                                                {"seller", seller},
                                                {"listed_ts", request.Now()}});
}

/// The market's own sellers list limited editions of every rarity, at the going price.
void StockMarket(Request& request) {
    while (Listings(request).Count() < kLeastListings) {
        const auto definition = PickDefinition(
            request.Random(), [](const BrimItem& card) { return card.ItemType() == BrimItem::eItemType::le; });
        const int level = request.Random().Range(0, kHighestListedLevel + 1);
        const std::string itemId = Engine::Format("market_{0}", Market(request).Get("listed").ToInt() + 1);
        AddListing(request, MakeCard(definition->m_defId, itemId, level), PriceOf(request, *definition), "");
    }
}

/// The listings that the player may buy: every one but the player's own.
std::vector<Dictionary> ListingsForSale(Request& request) {
    StockMarket(request);
    std::vector<Dictionary> forSale;
    for (const auto& [listingId, listing] : Listings(request))
        if (listing.AsDictionary().At("seller").AsText() != request.Player().Id())
            forSale.push_back(listing.AsDictionary());
    return forSale;
}

/// What the seller of a listing gets, in credits at the rate at which the market buys.
int SellerShare(const Request& request, const Dictionary& listing) {
    const ExchangeRateData rates = Rates(request);
    const float credits =
        listing.At("price_zelk").ToFloat() * (1 - kSaleFee) * rates.ZelkToUsdBid() * rates.UsdToCredits();
    return Engine::FloorToInt(credits);
}

Engine::Ref<BrimItem> CardOf(const Dictionary& listing) {
    KW::DictReader reader(listing.At("card").AsDictionary());
    return BrimItemFactory::SerialiseItem(reader);
}

Dictionary ForClient(const Request& request, const Dictionary& listing) {
    const Dictionary card = listing.At("card").AsDictionary();
    const Engine::Ref<BrimItem> item = CardOf(listing);
    const float priceZelk = listing.At("price_zelk").ToFloat();
    ResourceCollection cost;
    cost.SetResource(eResourceType::credits, CreditsCost(request, priceZelk));
    return {{"listing_id", listing.At("listing_id")},
            {"item_id", card.At("id")},
            {"price_zelk", priceZelk},
            {"cost", ToDictionary(cost)},
            {"player", card},
            {"shadow_player", MakeCard("shadow_" + Engine::EnumName(item->Role), "")}};
}

/// The listing ids on offer to the player as recommendations. Those that were sold meanwhile are replaced.
List RecommendedListings(Request& request) {
    const Dictionary state = request.Player().Document("marketplace");
    const List kept;
    for (const Value& listingId : ListIn(state, "recommended"))
        if (Listings(request).Has(listingId.AsText())) kept.Add(listingId);
    std::vector<Dictionary> candidates = ListingsForSale(request);
    while (kept.Count() < kRecommendations && !candidates.empty()) {
        const std::size_t pick = request.Random().Range(0, static_cast<int>(candidates.size()));
        const Value listingId = candidates[pick].At("listing_id");
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        if (std::ranges::none_of(kept, [&](const Value& held) { return held == listingId; })) kept.Add(listingId);
    }
    state.Set("recommended", kept);
    return kept;
}

void PaySeller(Request& request);

void SendRecommendations(Request& request) {
    PaySeller(request);
    const List listings;
    for (const Value& listingId : RecommendedListings(request))
        listings.Add(ForClient(request, Listings(request).At(listingId.AsText()).AsDictionary()));
    // The rates go first, since a listing notes the one that it was priced at.
    request.Command("setMarketplaceExchangeRates", ExchangeRates(request));
    request.Command("setMarketplaceListings", {{"listings", listings}});
}

/// What the player has not heard yet: the cards of the player's that were bought. Nothing else here waits on a chain.
void SendNotifications(Request& request) {
    PaySeller(request);
    const Dictionary state = request.Player().Document("marketplace");
    request.Command("setBlockchainNotifications", {{"notifications", ListIn(state, "notifications")}});
    // Each is told once: the client remembers only those that it has shown since it started.
    state.Remove("notifications");
}

void SendExchangeRates(Request& request) {
    request.Command("setMarketplaceExchangeRates", ExchangeRates(request));
    request.Reply(ExchangeRates(request));
}

/// Refuses a price that the present rates no longer give, with the rates, so that the client can show the new one.
void RefusePriceChange(Request& request, Dictionary reply = {}) {
    request.Command("setMarketplaceExchangeRates", ExchangeRates(request));
    reply.Set("status", "EXCHANGE_RATE_CHANGED");
    request.Reply(reply);
}

/// The client's own filter, set as the search asks: each group that the search names passes the values that it lists,
/// a group of the preset that the search leaves alone passes the preset's values, and any other group every card.
Engine::Ref<InventoryFilter> SearchFilter(const Request& request, const std::optional<MarketplaceConfig>& config) {
    Dictionary searched;
    for (const Value& group : request.Field<List>("filters", List())) {
        const Dictionary filter = group.AsDictionary();
        searched.Set(filter.At("type").AsText(), filter.At("values"));
    }
    const auto filter = Engine::Make<InventoryFilter>();
    filter->Init(config);
    for (const auto& group : filter->m_allFilterGroups) {
        const std::string type = Engine::EnumName(group->m_filterType);
        const MarketplaceConfig::GroupConfig* preset = nullptr;
        if (config)
            for (const auto& active : config->ActiveGroups())
                if (active.GroupType() == group->m_filterType && !active.Values().empty()) preset = &active;
        const auto isWanted = [&](const FilterOption& option) {
            if (searched.Has(type))
                return std::ranges::any_of(searched.At(type).AsList(),
                                           [&](const Value& value) { return value.ToString() == option.Value; });
            // A group that neither names passes every card, whatever the inventory selects by default.
            return preset && preset->HasValue(option.Value);
        };
        for (const auto& option : group->AllOptions()) option->Select(isWanted(*option));
    }
    filter->m_currentSearchedName = request.Field<std::string>("name_filter", "");
    return filter;
}

std::optional<MarketplaceConfig> SearchPreset(const Request& request) {
    const Value& config = request.Fields().Get("config");
    if (config.Kind() != Value::eKind::Dictionary) return std::nullopt;
    MarketplaceConfig preset;
    ReadInto(preset, config.AsDictionary());
    return preset;
}

bool OwnsKind(Request& request, const BrimItem& card) {
    return std::ranges::any_of(RosterOf(request.Player()).Items(),
                               [&](const auto& owned) { return owned->m_defId == card.m_defId; });
}

void SearchListings(Request& request) {
    const std::optional<MarketplaceConfig> preset = SearchPreset(request);
    const bool leaveOutOwned = preset && request.Fields().At("config").AsDictionary().Get("filter_owned") == true;
    const Engine::Ref<InventoryFilter> filter = SearchFilter(request, preset);
    const List listings;
    for (const Dictionary& listing : ListingsForSale(request)) {
        const Engine::Ref<BrimItem> card = CardOf(listing);
        if (filter->ApplyFilters({card}).empty() || (leaveOutOwned && OwnsKind(request, *card))) continue;
        listings.Add(ForClient(request, listing));
    }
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
    // A lineup's card may go, as the dialog warns, but a locked one stays, as does one that a training slot holds.
    if (IsLocked(*card)) return request.Reply({{"status", "FAILED"}, {"error", "TEXT_QuickSell_Locked"}});
    if (IsInTraining(request, itemId))
        return request.Reply({{"status", "FAILED"}, {"error", "TEXT_CantSellPlayerInTraining"}});

    ExchangeRateData rates;
    ReadInto(rates, ExchangeRates(request));
    if (request.Field<float>("zelk_to_usd", 0) != rates.ZelkToUsdBid()) return RefusePriceChange(request);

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
    PaySeller(request);
    const List history = ListIn(request.Player().Document("marketplace"), "history");
    request.Reply({{"history", history}, {"expire_ts", request.Now() + kFreshSeconds}});
}

/// What the player has bought here, by listing id, so that a purchase that is asked after gets the same answer.
Dictionary Purchases(Request& request) { return DictionaryIn(MarketplaceState(request), "purchases"); }

Dictionary HistoryEntry(Request& request, const std::string& id, const std::string& operation, int credits,
                        const Dictionary& card) {
    const Dictionary entry{{"id", id},
                           {"credits", credits},
                           {"operation", operation},
                           {"status", "SUCCEEDED"},
                           {"ts", request.Now() * 1000},
                           {"item", card}};
    return entry;
}

void AddToHistory(Request& request, const Dictionary& entry) {
    ListIn(MarketplaceState(request), "history").Add(entry);
    request.Command("setMarketplaceHistory", {{"history", List{entry}}});
}

/// Buys the listing at the price that the client showed, which must still be the price at the present rates.
void PurchaseListing(Request& request) {
    const std::string listingId = request.Text("listing_id");
    if (Purchases(request).Has(listingId)) return request.Reply({{"status", "PURCHASED"}});
    const Value stored = Listings(request).Get(listingId);
    if (stored.IsNull()) return request.Reply({{"status", "UNAVAILABLE"}, {"error", "TEXT_MarketplaceListingGone"}});
    const Dictionary listing = stored.AsDictionary();
    const std::string seller = listing.At("seller").AsText();
    if (seller == request.Player().Id())
        return request.Reply({{"status", "FAILED"}, {"error", "TEXT_MarketplaceOwnListing"}});

    ResourceCollection shown;
    ReadSent(shown, request.Field<Dictionary>("cost"));
    const int credits = CreditsCost(request, listing.At("price_zelk").ToFloat());
    if (shown.GetResourceAmount(eResourceType::credits) != credits)
        return RefusePriceChange(request, {{"error", "TEXT_MarketplacePriceChanged"}});
    Wallet wallet(request);
    if (wallet.Balance(eResourceType::credits) < credits)
        return request.Reply({{"status", "FAILED"}, {"error", "TEXT_MarketplaceCantAffordItem"}});

    wallet.Spend(eResourceType::credits, credits, listingId);
    const Dictionary card = listing.At("card").AsDictionary().Copy();
    ReceiveCard(request, card);
    Listings(request).Remove(listingId);
    DictionaryIn(Market(request), "sold").Set(listingId, request.Player().Id());
    if (!seller.empty()) {
        const Dictionary proceeds = DictionaryIn(Market(request), "proceeds");
        const List owed = ListIn(proceeds, seller);
        owed.Add(Dictionary{{"listing_id", listingId}, {"credits", SellerShare(request, listing)}, {"card", card}});
    }
    Purchases(request).Set(listingId, credits);
    AddToHistory(request, HistoryEntry(request, listingId, "PURCHASE", credits, card));
    WireSale(request, card, credits);
    request.Reply({{"status", "PURCHASED"}});
}

/// Nothing here waits on a chain, so a purchase has ended by the time anyone asks: bought by this player, or not.
void SendPurchaseStatus(Request& request) {
    const std::string listingId = request.Text("listing_id");
    if (Purchases(request).Has(listingId)) return request.Reply({{"status", "PURCHASED"}});
    if (Listings(request).Has(listingId)) return request.Reply({{"status", "NONE"}});
    request.Reply({{"status", "UNAVAILABLE"}, {"error", "TEXT_MarketplaceListingGone"}});
}

/// A seller is paid for each card that was bought since the seller last logged in or looked at the market.
void PaySeller(Request& request) {
    const Value owed = DictionaryIn(Market(request), "proceeds").Get(request.Player().Id());
    if (owed.IsNull()) return;
    for (const Value& sale : owed.AsList()) {
        const Dictionary& sold = sale.AsDictionary();
        const int credits = sold.At("credits").ToInt();
        Wallet(request).Add(eResourceType::credits, credits);
        AddToHistory(request, HistoryEntry(request, sold.At("listing_id").AsText(), "SALE", credits,
                                           sold.At("card").AsDictionary()));
        ListIn(MarketplaceState(request), "notifications")
            .Add(Dictionary{{"type", "mp_sale"},
                            {"notification_id", "sale_" + sold.At("listing_id").AsText()},
                            {"status", "Sold"},
                            {"message", "TEXT_MarketplaceCardSold"},
                            {"item_id", sold.At("card").AsDictionary().At("id")},
                            {"player", sold.At("card")}});
    }
    DictionaryIn(Market(request), "proceeds").Remove(request.Player().Id());
}

// Quick trades: a listing bought with the quick-sale offers of the player's own cards, and credits for the rest. A
// quote holds the terms until it expires; finishing it settles everything at once.

Dictionary Trades(Request& request) { return DictionaryIn(MarketplaceState(request), "trades"); }

/// What the player's offered cards fetch, in credits at the present rates, less their fees; -1 when one cannot be
/// offered now.
int OffersValue(Request& request, const List& offers) {
    const Dictionary stored = DictionaryIn(MarketplaceState(request), "offers");
    const ExchangeRateData rates = Rates(request);
    const float perZelk = rates.ZelkToUsdBid() * rates.UsdToCredits();
    int value = 0;
    std::set<std::string> offered;
    for (const Value& entry : offers) {
        const Dictionary& offer = entry.AsDictionary();
        const std::string offerId = offer.Get("offer_id").ToString();
        const std::string itemId = offer.Get("item_id").ToString();
        const Value terms = stored.Get(offerId);
        const Engine::Ref<BrimItem> card = FindOwnedItem(request.Player(), itemId);
        if (terms.IsNull() || terms.AsDictionary().At("player_item_id").AsText() != itemId || !card ||
            IsLocked(*card) || IsInTraining(request, itemId) || !offered.insert(offerId).second)
            return -1;
        value += Engine::FloorToInt(terms.AsDictionary().At("price_zelk").ToFloat() * perZelk) -
                 Engine::CeilToInt(terms.AsDictionary().At("fee_zelk").ToFloat() * perZelk);
    }
    return value;
}

/// Quotes the trade, at the credits that the client worked out, which must be what the present rates make them.
void StartQuickTrade(Request& request) {
    const List listingIds = request.Field<List>("listing_ids");
    const List offers = request.Field<List>("offers");
    if (listingIds.Count() != 1 || offers.Count() == 0) Reject("A trade is for one listing, with at least one card");
    const std::string listingId = listingIds.At(0).ToString();
    const Value listing = Listings(request).Get(listingId);
    if (listing.IsNull() || listing.AsDictionary().At("seller").AsText() == request.Player().Id())
        return request.Reply({{"status", "Failed"}, {"flow_id", ""}});
    const int value = OffersValue(request, offers);
    if (value < 0) return RefusePriceChange(request);
    const int credits = CreditsCost(request, listing.AsDictionary().At("price_zelk").ToFloat()) - value;
    if (request.Field<float>("zelk_to_usd", 0) != Rates(request).ZelkToUsdAsk() ||
        request.Field<int>("cost_credits", 0) != credits)
        return RefusePriceChange(request);

    const std::string flowId = Engine::Format("trade_{0}", Trades(request).Count() + 1);
    Trades(request).Set(flowId, Dictionary{{"listing_id", listingId},
                                           {"offers", offers},
                                           {"credits", credits},
                                           {"state", "QuoteSuccessful"},
                                           {"expire_ts", request.Now() + kQuoteSeconds}});
    request.Reply({{"status", "Success"}, {"flow_id", flowId}});
}

void SendQuickTradeStatus(Request& request) {
    const Value trade = Trades(request).Get(request.Text("flow_id"));
    request.Reply({{"status", trade.IsNull() ? Value("Failed") : trade.AsDictionary().At("state")}});
}

/// Settles a quoted trade: the cards go, the credits are paid or given back, and the listing's card comes.
void FinishQuickTrade(Request& request) {
    const Value stored = Trades(request).Get(request.Text("flow_id"));
    if (stored.IsNull()) return request.Reply({{"status", "TRADE_NOT_EXECUTED"}});
    const Dictionary trade = stored.AsDictionary();
    if (trade.At("state") == "Success") return request.Reply({{"status", "Success"}});
    const auto refuse = [&](const std::string& error) {
        trade.Set("state", "Failed");
        trade.Set("error", error);
        request.Reply({{"status", "TRADE_NOT_EXECUTED"}, {"error", error}});
    };
    if (trade.At("state") != "QuoteSuccessful") return refuse("TEXT_QuickTradeNotQuoted");
    if (trade.At("expire_ts").ToDouble() < request.Now()) return refuse("TEXT_QuickTradeQuoteExpired");
    const std::string listingId = trade.At("listing_id").AsText();
    const Value listing = Listings(request).Get(listingId);
    if (listing.IsNull()) return refuse("TEXT_MarketplaceListingGone");
    const int credits = trade.At("credits").ToInt();
    const int value = OffersValue(request, trade.At("offers").AsList());
    const int fresh = CreditsCost(request, listing.AsDictionary().At("price_zelk").ToFloat()) - value;
    if (value < 0 || fresh != credits) return RefusePriceChange(request);
    Wallet wallet(request);
    if (credits > wallet.Balance(eResourceType::credits)) return refuse("TEXT_MarketplaceCantAffordItem");

    if (credits > 0) wallet.Spend(eResourceType::credits, credits, listingId);
    if (credits < 0) wallet.Add(eResourceType::credits, -credits);
    for (const Value& offer : trade.At("offers").AsList()) {
        const std::string offerId = offer.AsDictionary().At("offer_id").ToString();
        RemoveItem(request, offer.AsDictionary().At("item_id").ToString());
        DictionaryIn(MarketplaceState(request), "offers").Remove(offerId);
        DictionaryIn(MarketplaceState(request), "sold").Set(offerId, true);
    }
    const Dictionary& bought = listing.AsDictionary();
    const Dictionary card = bought.At("card").AsDictionary().Copy();
    ReceiveCard(request, card);
    Listings(request).Remove(listingId);
    DictionaryIn(Market(request), "sold").Set(listingId, request.Player().Id());
    if (const std::string seller = bought.At("seller").AsText(); !seller.empty())
        ListIn(DictionaryIn(Market(request), "proceeds"), seller)
            .Add(Dictionary{{"listing_id", listingId}, {"credits", SellerShare(request, bought)}, {"card", card}});
    Purchases(request).Set(listingId, credits);
    AddToHistory(request, HistoryEntry(request, request.Text("flow_id"), "QUICK_TRADE", credits, card));
    WireSale(request, card, credits);
    trade.Set("state", "Success");
    request.Reply({{"status", "Success"}});
}

void CancelQuickTrade(Request& request) {
    const Value stored = Trades(request).Get(request.Text("flow_id"));
    if (!stored.IsNull() && stored.AsDictionary().At("state") == "QuoteSuccessful")
        stored.AsDictionary().Set("state", "Cancelled");
    request.Reply({{"status", "Success"}});
}

/// Puts a card of the player's up for sale. The card leaves the player's collection at once.
void ListCard(Request& request) {
    const std::string playerId = request.Player().Id();
    const std::string itemId = request.Text("item_id");
    const auto priceZelk = request.Field<float>("price_zelk");
    const Engine::Ref<BrimItem> card = FindOwnedItem(request.Player(), itemId);
    if (!card) Reject("The player has no such card");
    if (card->ItemType() != BrimItem::eItemType::le && card->ItemType() != BrimItem::eItemType::blueprint)
        Reject("Only limited editions and blueprints can be sold");
    if (IsLocked(*card)) Reject("The card is locked");
    if (IsInTraining(request, itemId)) Reject("The card is in training");
    if (!(priceZelk > 0) || priceZelk > kHighestPriceZelk) Reject("The price is out of range");

    const Dictionary listed = CardRecord(request.Player(), itemId);
    RemoveItem(request, itemId);
    AddListing(request, listed, priceZelk, playerId);
    request.Reply({{"status", "LISTED"}});
}

/// The outside market's page where a player lists a card: "player_id", "authtoken", "item_id" and "price_zelk".
HttpResponse ListCardPage(Backend& backend, const HttpRequest& http) {
    const auto refused = [](const std::string& reason, int status) {
        return HttpResponse{status, Engine::Json::Write(Dictionary{{"error", reason}})};
    };
    try {
        Request request(backend, "listCard", ParseObject(http.body));
        const std::string playerId = request.Text("player_id");
        request.Server().credentials.Verify(playerId, request.Text("authtoken"));
        request.SetPlayer(playerId);
        request.Run(ListCard);
        // The player's client hears of the change as of any other that it did not ask for.
        const Value answer = Engine::Json::Parse(request.Answer()).value_or(List());
        for (const Value& entry : answer.AsList()) {
            const Dictionary& command = entry.AsDictionary();
            if (command.At("ID").AsText() != request.Id())
                request.Push(playerId, command.At("ID").AsText(), ParseObject(command.At("data").AsText()));
        }
        request.Commit();
        return {OK, Engine::Json::Write(request.Reply())};
    } catch (const Rejected& refusal) {
        return refused(refusal.what(), refusal.status);
    } catch (const Declined& refusal) {
        return refused(refusal.what(), BAD_REQUEST);
    }
}

const Feature kMarketplace = Feature("marketplace")
                                 .OnLogin(SendRecommendations)
                                 .OnLogin(SendTradeWire)
                                 .OnLogin(SendNotifications, LAST)
                                 .Handle("getMpRecommendations", SendRecommendations)
                                 .Handle("getMpExchangeRates", SendExchangeRates)
                                 .Handle("getMarketplaceListings", SearchListings)
                                 .Handle("getMarketplaceHistory", SendHistory)
                                 .Handle("purchaseListing", PurchaseListing)
                                 .Handle("getPurchaseStatus", SendPurchaseStatus)
                                 .Handle("startQuickTrade", StartQuickTrade)
                                 .Handle("getQuickTradeStatus", SendQuickTradeStatus)
                                 .Handle("finishQuickTrade", FinishQuickTrade)
                                 .Handle("cancelQuickTrade", CancelQuickTrade)
                                 .Handle("getInstantSellOffers", SendQuickSellOffers)
                                 .Handle("acceptInstantSellOffers", AcceptQuickSellOffer)
                                 .Handle("getInstantSellStatus", SendQuickSellStatus)
                                 .Handle("getBlockchainNotifications", SendNotifications)
                                 .Serve("POST", "marketplace/list", ListCardPage);

}  // namespace
}  // namespace Brim::LocalServer
