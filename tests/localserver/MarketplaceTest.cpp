/*
 * Plays the shared card market through the server's requests: searching, buying, listing a card
 * and trading cards against a listing. Most tests take a listing from Search, act on it with the
 * cost it showed, then compare the balance and the market before and after. Balances come from a
 * new login, so they show what the server stored and not only what a reply claimed. A test with
 * two players either names the account through AsPlayer or replaces m_player, which the other
 * helpers use.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

/// Buying on the shared market, as two players' clients would.
class Market : public LocalServerTest {
protected:
    // Prepare fills in m_player's credentials first and these fields then replace them, so the
    // request is made for the given player without touching m_player.
    Dictionary AsPlayer(const Dictionary& player, const std::string& id, const Dictionary& fields = {}) {
        Dictionary signedIn{{"player_id", player.At("player_id")}, {"authtoken", player.At("authtoken")}};
        for (const auto& [key, value] : fields) signedIn.Set(key, value);
        return Call(id, signedIn);
    }

    List Search(const Dictionary& fields = {}) {
        return OwnReply("getMarketplaceListings", fields).At("listings").AsList();
    }

    static int Cost(const Value& listing) {
        return listing.AsDictionary().At("cost").AsDictionary().At("credits").ToInt();
    }

    /// The cheapest listing that the filters find.
    Dictionary Cheapest(const List& listings) {
        EXPECT_GT(listings.Count(), 0);
        Dictionary cheapest = listings.At(0).AsDictionary();
        for (const Value& listing : listings)
            if (Cost(listing) < Cost(cheapest)) cheapest = listing.AsDictionary();
        return cheapest;
    }

    // A reply carries "updatePlayerResources" only when it has a change to report. The caller
    // chooses what its absence means: -1 makes a balance check fail, while the earlier balance
    // stands for no change.
    static int Credits(const Dictionary& reply, int otherwise) {
        const Value update = reply.Get("updatePlayerResources");
        return update.IsNull() ? otherwise : update.AsDictionary().At("credits").ToInt();
    }

    static bool Has(const List& listings, const Value& listingId) {
        return std::ranges::any_of(
            listings, [&](const Value& listing) { return listing.AsDictionary().At("listing_id") == listingId; });
    }

    // Login needs the account's secret key besides the usual credentials.
    Dictionary LogIn(const Dictionary& player) {
        return AsPlayer(player, "login", {{"secretkey", player.At("secretkey")}});
    }

    int Balance(const Dictionary& player) {
        return LogIn(player).At("setPlayerResources").AsDictionary().At("credits").ToInt();
    }
};

TEST_F(Market, ANewPlayerFindsCardsOfOtherSellers) {
    const Dictionary reply = Call("getMpRecommendations");
    const List recommended = reply.At("setMarketplaceListings").AsDictionary().At("listings").AsList();
    EXPECT_GE(recommended.Count(), 3);
    for (const Value& listing : recommended) {
        EXPECT_GT(Cost(listing), 0);
        EXPECT_NE(listing.AsDictionary().At("player").AsDictionary().Get("player_id"), m_player.At("player_id"));
    }
}

TEST_F(Market, ASearchHonoursEachFilterThatItSends) {
    const struct {
        const char* type;
        const char* value;
        const char* key;
    } cases[] = {{"Rarity", "common", "rarity"}, {"Position", "wr", "role"}, {"Category", "NFT", "item_type"}};
    // A search without filters sets the ceiling: no filter may find more than this.
    const int everything = Search().Count();
    for (const auto& [type, value, key] : cases) {
        const List found = Search({{"filters", List{Dictionary{{"type", type}, {"values", List{value}}}}}});
        EXPECT_LT(found.Count(), everything + 1) << type;
        for (const Value& listing : found) {
            const Dictionary card = listing.AsDictionary().At("player").AsDictionary();
            if (std::string(type) == "Category") {
                EXPECT_FALSE(card.Get("is_blueprint") == true) << type;
            } else if (std::string(type) == "Position") {
                // Only the first two letters count, in lower case, so "WR" followed by anything
                // still matches "wr".
                EXPECT_EQ(Engine::ToLower(card.At("position").AsText()).substr(0, 2), value) << type;
            } else {
                EXPECT_EQ(card.At(key).AsText(), value) << type;
            }
        }
    }

    // The plus sign makes the value a lower bound that includes 180 itself.
    const List strong = Search({{"filters", List{Dictionary{{"type", "Power"}, {"values", List{"180+"}}}}}});
    for (const Value& listing : strong)
        EXPECT_GE(listing.AsDictionary().At("player").AsDictionary().At("total_power").ToInt(), 180);
    EXPECT_EQ(Search({{"name_filter", "no such name at all"}}).Count(), 0);
}

TEST_F(Market, AListingIsBoughtOnceAndLeavesTheMarket) {
    // The cheapest is taken because a new account has to be able to pay for it.
    const Dictionary listing = Cheapest(Search());
    const int before = Balance(m_player);
    const Dictionary fields{{"listing_id", listing.At("listing_id")}, {"cost", listing.At("cost")}};

    const Dictionary bought = Call("purchaseListing", fields);
    EXPECT_EQ(bought.At("purchaseListing").AsDictionary().At("status"), "PURCHASED");
    // The -1 stands in if the reply brings no new balance, and cannot pass for the right one.
    EXPECT_EQ(Credits(bought, -1), before - Cost(listing));
    const Dictionary items = bought.At("setBrimPlayerItems").AsDictionary();
    EXPECT_EQ(items.At("items").AsList().At(0).AsDictionary().At("id"), listing.At("item_id"));

    // Asked again, as a client that never heard the answer would, it is not paid for twice.
    const Dictionary again = Call("purchaseListing", fields);
    EXPECT_EQ(again.At("purchaseListing").AsDictionary().At("status"), "PURCHASED");
    EXPECT_FALSE(again.Has("updatePlayerResources"));
    EXPECT_EQ(OwnReply("getPurchaseStatus", fields).At("status"), "PURCHASED");
    EXPECT_FALSE(Has(Search(), listing.At("listing_id")));
    // One price has gone after two requests.
    EXPECT_EQ(Balance(m_player), before - Cost(listing));
}

TEST_F(Market, EachPurchaseIsNewsOnTheTradeWireWhichKeepsTheLatestTwenty) {
    const auto wire = [](const Dictionary& reply) {
        return reply.At("setTradeWireMessages").AsDictionary().At("messages").AsList();
    };
    // The market starts without news, so the single message below comes from this purchase.
    EXPECT_TRUE(wire(LogIn(m_player)).IsEmpty());
    const Dictionary listing = Cheapest(Search());
    const Dictionary bought =
        Call("purchaseListing", {{"listing_id", listing.At("listing_id")}, {"cost", listing.At("cost")}});
    const List news = wire(bought);
    ASSERT_EQ(news.Count(), 1);
    EXPECT_NE(news.At(0).AsText().find(Engine::Format("for {0} credits", Cost(listing))), std::string::npos)
        << news.At(0).AsText();
    EXPECT_EQ(wire(LogIn(m_player)).Count(), 1);

    const List old;
    for (int message = 0; message < 25; ++message) old.Add("old");
    // Overwrites the stored wire with 25 entries, more than the server would keep, to save making
    // that many purchases.
    m_server.Control("document", {{"name", "market"}, {"set", Dictionary{{"wire", old}}}});
    const Dictionary next = Cheapest(Search());
    const List capped =
        wire(Call("purchaseListing", {{"listing_id", next.At("listing_id")}, {"cost", next.At("cost")}}));
    // The 25 old messages and the new one make 26, of which the first 6 must go. The new one is
    // last, at index 19.
    EXPECT_EQ(capped.Count(), 20);
    EXPECT_NE(capped.At(19).AsText(), "old");
}

TEST_F(Market, APurchaseAtAnOldPriceOrBeyondTheBalanceTakesNothing) {
    const Dictionary listing = Cheapest(Search());
    const int before = Balance(m_player);
    // The rates change after the listing was read, so the cost it carries is no longer the present
    // one.
    m_server.Control(
        "gamedata",
        {{"id", "marketplace"},
         {"set", Dictionary{{"exchange_rates",
                             Dictionary{{"zelk_to_usd_ask", 0.5}, {"zelk_to_usd_bid", 0.45}, {"usd_to_vc", 70}}}}}});
    const Dictionary stale{{"listing_id", listing.At("listing_id")}, {"cost", listing.At("cost")}};
    // The refusal brings the present rates, at which the client shows the new price.
    const Dictionary refused = Call("purchaseListing", stale);
    EXPECT_EQ(refused.At("purchaseListing").AsDictionary().At("status"), "EXCHANGE_RATE_CHANGED");
    // 0.5 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(refused.At("setMarketplaceExchangeRates").AsDictionary().At("zelk_to_usd_ask").ToFloat(), 0.5f);
    EXPECT_EQ(OwnReply("getPurchaseStatus", stale).At("status"), "NONE");

    // Searched again under the new rates. With a current cost, the refusal below can only come
    // from the balance.
    Dictionary dearest = Search().At(0).AsDictionary();
    for (const Value& other : Search())
        if (Cost(other) > Cost(dearest)) dearest = other.AsDictionary();
    // Without a listing beyond the player's means the next check would prove nothing, so the test
    // stops here.
    ASSERT_GT(Cost(dearest), before);
    const Dictionary tooDear{{"listing_id", dearest.At("listing_id")}, {"cost", dearest.At("cost")}};
    EXPECT_EQ(OwnReply("purchaseListing", tooDear).At("status"), "FAILED");
    EXPECT_EQ(Balance(m_player), before);
    EXPECT_TRUE(Has(Search(), listing.At("listing_id")));
}

TEST_F(Market, ACostThatIsNoWholeNumberIsRefusedAsMalformedAndBuysNothing) {
    const Dictionary listing = Cheapest(Search());
    const int before = Balance(m_player);
    // A number beyond any integer type, a text and a list: none can be read as an amount of
    // credits.
    for (const Value& credits : {Value(1e30), Value("many"), Value(List{1})}) {
        // Sent with Fetch and not with Call, which expects status 200.
        const Engine::HttpReply reply = Fetch(Prepare(
            "purchaseListing", {{"listing_id", listing.At("listing_id")}, {"cost", Dictionary{{"credits", credits}}}}));
        EXPECT_EQ(reply.status, 400) << reply.body;
        EXPECT_THAT(reply.body, testing::HasSubstr("malformed"));
    }
    EXPECT_EQ(Balance(m_player), before);
    EXPECT_TRUE(Has(Search(), listing.At("listing_id")));
}

TEST_F(Market, ACardThatOnePlayerListsAnotherBuysAndTheSellerIsPaid) {
    // Keeps hold of the first account, since m_player is given to the buyer further down.
    const Dictionary seller = m_player;
    const List blueprints = LogIn(seller).At("setBlueprintItems").AsDictionary().At("items").AsList();
    ASSERT_GT(blueprints.Count(), 0);
    const std::string blueprintId = blueprints.At(0).AsDictionary().At("id").AsText();

    // This goes to a page of its own as a plain POST, without the nonce and signature of the
    // game's requests, so it is built by hand.
    const Dictionary listCard{{"player_id", seller.At("player_id")},
                              {"authtoken", seller.At("authtoken")},
                              {"item_id", blueprintId},
                              {"price_zelk", 4}};
    EXPECT_EQ(
        Fetch({.url = m_server.Url() + "marketplace/list", .method = "POST", .body = Engine::Json::Write(listCard)})
            .status,
        200);
    // The copy is a dictionary of its own, so listCard keeps the right token.
    Dictionary wrongOwner = listCard.Copy();
    wrongOwner.Set("authtoken", "not the seller's");
    EXPECT_NE(
        Fetch({.url = m_server.Url() + "marketplace/list", .method = "POST", .body = Engine::Json::Write(wrongOwner)})
            .status,
        200);
    const int sellerBefore = Balance(seller);
    const List stillOwned = LogIn(seller).At("setBlueprintItems").AsDictionary().At("items").AsList();
    // A card on offer leaves the seller's items when it is listed, not when it is sold.
    EXPECT_FALSE(std::ranges::any_of(stillOwned,
                                     [&](const Value& card) { return card.AsDictionary().At("id") == blueprintId; }));

    // From here on Search, Call and OwnReply act for the buyer.
    m_player = m_server.Control("account");
    const int buyerBefore = Balance(m_player);
    const List found = Search({{"filters", List{Dictionary{{"type", "Category"}, {"values", List{"Blueprints"}}}}}});
    Dictionary listing;
    // The buyer knows the card only by its item id; the listing id needed for the purchase comes
    // from the search.
    for (const Value& candidate : found)
        if (candidate.AsDictionary().At("item_id") == blueprintId) listing = candidate.AsDictionary();
    ASSERT_TRUE(listing.Has("listing_id"));

    const Dictionary bought =
        Call("purchaseListing", {{"listing_id", listing.At("listing_id")}, {"cost", listing.At("cost")}});
    // A blueprint is delivered under "setBlueprintItem", while other cards come in
    // "setBrimPlayerItems".
    EXPECT_EQ(bought.At("setBlueprintItem").AsDictionary().At("id"), blueprintId);
    EXPECT_EQ(Balance(m_player), buyerBefore - Cost(listing));

    // The seller does nothing to collect the money: the next request, whatever it asks for, brings
    // the new balance. Should the reply lack one, the fallback equals sellerBefore and the check
    // fails.
    const Dictionary paid = AsPlayer(seller, "getMpRecommendations");
    EXPECT_GT(Credits(paid, sellerBefore), sellerBefore);

    // The seller is told of the sale, once.
    const auto news = [&] {
        return AsPlayer(seller, "getBlockchainNotifications")
            .At("setBlockchainNotifications")
            .AsDictionary()
            .At("notifications")
            .AsList();
    };
    const List told = news();
    ASSERT_EQ(told.Count(), 1);
    EXPECT_EQ(told.At(0).AsDictionary().At("type"), "mp_sale");
    EXPECT_EQ(told.At(0).AsDictionary().At("item_id"), blueprintId);
    // Reading the notifications uses them up, so the second request finds none.
    EXPECT_EQ(news().Count(), 0);

    // The login agrees with the earlier update, so the sale was credited once.
    EXPECT_EQ(Balance(seller), Credits(paid, sellerBefore));
    const List history = OwnReply("getMarketplaceHistory").At("history").AsList();
    EXPECT_EQ(history.Count(), 1);
}

TEST_F(Market, AQuickTradeBuysAListingWithTheOffersOfCardsAndSettlesOnce) {
    const List blueprints = LogIn(m_player).At("setBlueprintItems").AsDictionary().At("items").AsList();
    const std::string blueprintId = blueprints.At(0).AsDictionary().At("id").AsText();
    const Dictionary offer =
        OwnReply("getInstantSellOffers", {{"item_ids", List{blueprintId}}}).At("offers").AsList().At(0).AsDictionary();
    // Credits for one zelk when selling: 0.225 dollars at 70 credits to the dollar, or 15.75.
    const float perZelk = 0.225f * 70;
    // The price is rounded down and the fee up, each by itself. A price of 10 gives 157.5, so 157,
    // and a fee of 0.5 gives 7.875, so 8, leaving 149 credits.
    const int value = static_cast<int>(offer.At("price_zelk").ToFloat() * perZelk) -
                      static_cast<int>(std::ceil(offer.At("fee_zelk").ToFloat() * perZelk));
    const Dictionary listing =
        Cheapest(Search({{"filters", List{Dictionary{{"type", "Rarity"}, {"values", List{"rare"}}}}}}));
    // The player pays only the difference: a listing at 400 against a card worth 149 costs 251.
    const int credits = Cost(listing) - value;
    const int before = Balance(m_player);
    // Asks for a quote with the cost that the client worked out. The server compares it with its
    // own figure, so the test needs the same rounding to the last credit.
    const auto quote = [&](int cost) {
        return OwnReply("startQuickTrade",
                        {{"listing_ids", List{listing.At("listing_id")}},
                         {"offers", List{Dictionary{{"offer_id", offer.At("offer_id")}, {"item_id", blueprintId}}}},
                         {"zelk_to_usd", 0.25},
                         {"cost_credits", cost}});
    };

    // A single credit of difference is enough for a refusal.
    EXPECT_EQ(quote(credits + 1).At("status"), "EXCHANGE_RATE_CHANGED");
    const Dictionary cancelled = quote(credits);
    EXPECT_EQ(OwnReply("cancelQuickTrade", {{"flow_id", cancelled.At("flow_id")}}).At("status"), "Success");
    // A cancelled flow cannot be finished any more, but its card and listing are free again for
    // the quote that follows.
    EXPECT_EQ(OwnReply("finishQuickTrade", {{"flow_id", cancelled.At("flow_id")}}).At("status"), "TRADE_NOT_EXECUTED");

    const Dictionary quoted = quote(credits);
    ASSERT_EQ(quoted.At("status"), "Success");
    EXPECT_EQ(OwnReply("getQuickTradeStatus", {{"flow_id", quoted.At("flow_id")}}).At("status"), "QuoteSuccessful");
    const Dictionary traded = Call("finishQuickTrade", {{"flow_id", quoted.At("flow_id")}});
    EXPECT_EQ(traded.At("finishQuickTrade").AsDictionary().At("status"), "Success");
    EXPECT_EQ(traded.At("setBrimPlayerItems").AsDictionary().At("items").AsList().At(0).AsDictionary().At("id"),
              listing.At("item_id"));
    // Finishing again repeats the success without trading again; the balance below has gone down
    // once.
    EXPECT_EQ(OwnReply("finishQuickTrade", {{"flow_id", quoted.At("flow_id")}}).At("status"), "Success");
    EXPECT_EQ(OwnReply("getQuickTradeStatus", {{"flow_id", quoted.At("flow_id")}}).At("status"), "Success");

    EXPECT_EQ(Balance(m_player), before - credits);
    const List left = LogIn(m_player).At("setBlueprintItems").AsDictionary().At("items").AsList();
    EXPECT_FALSE(
        std::ranges::any_of(left, [&](const Value& card) { return card.AsDictionary().At("id") == blueprintId; }));
    EXPECT_FALSE(Has(Search(), listing.At("listing_id")));
}

}  // namespace
}  // namespace Brim::LocalServer
