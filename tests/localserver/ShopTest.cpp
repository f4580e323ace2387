/*
 * Plays a customer of a running local server: shop items, chained offers, exchange offers and the
 * store pages for real-money purchases. Each test sends calls for the fixture's player, then
 * checks both the reply and what the player can still afford or has pending. Where a state would
 * take long to reach, such as a used-up limit, the test writes the player's document through the
 * server's control calls. Refusals come in two kinds, a reply that names the reason and a bare
 * HTTP error status, and the tests tell them apart.
 */
#include "tests/localserver/LocalServerTest.h"

namespace Brim::LocalServer {
namespace {

using testing::HasSubstr;

using ServerShop = LocalServerTest;

/// A new player holds 200 gems: enough for one case of cash (200), or for a roll (50) and then not for a case.
TEST_F(ServerShop, SellsAnItemForItsPriceAndGrantsWhatItHolds) {
    const Dictionary reply = OwnReply("buyShopItem", {{"product_id", "cash_small"}});
    EXPECT_EQ(reply.At("status"), "SUCCESS");
    EXPECT_EQ(Engine::Json::Write(reply.At("rewards")),
              R"({"items":[{"type":"resource","resource_type":"cash","num":2500}]})");
    // Of 200 gems, 150 are left after the roll, short of the 200 for a case. The refusal thus
    // shows that the first purchase was charged.
    EXPECT_EQ(OwnReply("buyShopItem", {{"product_id", "cash_medium"}}).At("status"), "CANT_AFFORD");
}

TEST_F(ServerShop, RefusesWhatIsSoldForRealMoneyOrNotAtAll) {
    for (const char* productId : {"gems_small", "no_such_item"}) {
        // Uses Fetch to get at the HTTP status, because these requests are turned down as a whole
        // and have no reply entry to read.
        const Engine::HttpReply reply = Fetch(Prepare("buyShopItem", {{"product_id", productId}}));
        EXPECT_EQ(reply.status, 400) << productId;
        EXPECT_THAT(reply.body, HasSubstr(productId));
    }
    // The case costs all 200 gems the player began with, so it can be bought only if the refusals
    // above took nothing.
    EXPECT_EQ(OwnReply("buyShopItem", {{"product_id", "cash_medium"}}).At("status"), "SUCCESS");
}

/// The opening drive: a free node, one for 100 gems, a free one, one for real money, and a free last one.
TEST_F(ServerShop, AChainSellsOnlyTheNodeItHasComeToAndThenMovesOn) {
    // The log-in supplies the chain's current run; its schedule_id has to be quoted with each
    // purchase.
    const Dictionary login = Call("login", {{"secretkey", m_player.At("secretkey")}});
    const Dictionary runs = login.At("setPlayerChainedOfferData").AsDictionary();
    const Dictionary run = runs.At("active_offers").AsList().At(0).AsDictionary();
    const auto buy = [&](int index) {
        return OwnReply("buyChainedOffer",
                        {{"chain_id", "opening_drive"}, {"schedule_id", run.At("schedule_id")}, {"index", index}});
    };
    // The chain stands at node 0, so node 1 is refused for now, though the player could pay for
    // it.
    EXPECT_EQ(buy(1).Get("error_message"), "TEXT_OfferExpired");
    const Dictionary first = buy(0);
    EXPECT_EQ(first.At("result"), "SUCCESS");
    EXPECT_EQ(Engine::Json::Write(first.At("rewards")),
              R"({"items":[{"type":"resource","resource_type":"cash","num":1000}]})");
    // The same answer for a node already passed: buying node 0 moved the chain on, so it cannot be
    // claimed twice.
    EXPECT_EQ(buy(0).Get("error_message"), "TEXT_OfferExpired");
    EXPECT_EQ(buy(1).At("result"), "SUCCESS");
    // Node 1 took 100 of the 200 gems, and the 100 left do not buy a case for 200.
    EXPECT_EQ(OwnReply("buyShopItem", {{"product_id", "cash_medium"}}).At("status"), "CANT_AFFORD");
    EXPECT_EQ(buy(2).At("result"), "SUCCESS");
    // Node 3 is the chain's current node by now, so the refusal is about its real-money price and
    // not about its turn.
    EXPECT_EQ(Fetch(Prepare("buyChainedOffer",
                            {{"chain_id", "opening_drive"}, {"schedule_id", run.At("schedule_id")}, {"index", 3}}))
                  .status,
              400);
}

/// The opening drive's second node costs 100 gems. A player who cannot pay is told so, keeps what he has, and finds
/// the node still on sale once he can.
TEST_F(ServerShop, AChainedNodeThatThePlayerCannotPayForStaysOnSale) {
    const Dictionary login = Call("login", {{"secretkey", m_player.At("secretkey")}});
    const Dictionary run =
        login.At("setPlayerChainedOfferData").AsDictionary().At("active_offers").AsList().At(0).AsDictionary();
    // Returns all entries of the answer, not just the call's own, since the test also looks at the
    // updates sent along with it.
    const auto buy = [&](int index) {
        return Call("buyChainedOffer",
                    {{"chain_id", "opening_drive"}, {"schedule_id", run.At("schedule_id")}, {"index", index}});
    };
    // Reads the player's gems from the stored document; given fields, it writes them in the same
    // call.
    const auto gems = [&](const Dictionary& set = {}) {
        Dictionary fields{{"name", "resources"}, {"player_id", m_player.At("player_id")}};
        if (!set.IsEmpty()) fields.Set("set", set);
        return m_server.Control("document", fields).Get("gems").ToInt();
    };
    ASSERT_EQ(buy(0).At("buyChainedOffer").AsDictionary().At("result"), "SUCCESS");
    // One gem short of the price. The test later sets exactly 100, so both sides of the limit are
    // tried.
    gems({{"gems", 99}});

    const Dictionary refused = buy(1);
    EXPECT_EQ(Engine::Json::Write(refused.At("buyChainedOffer")),
              R"({"result":"FAIL","error_message":"TEXT_CantAffordPackTitle"})");
    // A refusal must not send the device new chain or resource data, as nothing has changed.
    EXPECT_FALSE(refused.Has("setPlayerChainedOfferData"));
    EXPECT_FALSE(refused.Has("updatePlayerResources"));
    EXPECT_EQ(gems(), 99);
    gems({{"gems", 100}});

    const Dictionary bought = buy(1);
    EXPECT_EQ(bought.At("buyChainedOffer").AsDictionary().At("result"), "SUCCESS");
    // The index moves from 1 to 2 with the paid purchase, while the refused attempt had left it at
    // 1.
    EXPECT_EQ(bought.At("setPlayerChainedOfferData")
                  .AsDictionary()
                  .At("active_offers")
                  .AsList()
                  .At(0)
                  .AsDictionary()
                  .At("current_index"),
              2);
    EXPECT_EQ(gems(), 0);
}

/// A new player holds 1000 exchange points; the all-star signing sells once, for 2500.
TEST_F(ServerShop, AnExchangeOfferSellsUpToItsLimitForItsPrice) {
    // 2500 is more than the 1000 points held, so this is refused for its price.
    EXPECT_EQ(OwnReply("buyExchangeStoreOffer", {{"offer_id", "all_star"}}).At("status"), "invalid");
    for (int bought = 0; bought < 5; ++bought) {
        const Dictionary entries = Call("buyExchangeStoreOffer", {{"offer_id", "cash"}});
        EXPECT_EQ(entries.At("buyExchangeStoreOffer").AsDictionary().At("status"), "success");
        const Dictionary offer =
            entries.At("setExchangeStore").AsDictionary().At("offers").AsList().At(0).AsDictionary();
        // Each answer carries the refreshed store, where the first offer's count goes up by one: 1
        // after the first purchase, 5 after the last.
        EXPECT_EQ(offer.At("purchased"), bought + 1);
    }
    // Writes five purchases straight into the player's document, so the limit is reached without
    // spending points on it.
    m_server.Control("document", {{"name", "exchange_store"},
                                  {"player_id", m_player.At("player_id")},
                                  {"set", Dictionary{{"rank_up_token", 5}}}});
    EXPECT_EQ(OwnReply("buyExchangeStoreOffer", {{"offer_id", "rank_up_token"}}).At("status"), "sold_out");
}

/// The store's pages, as a device asks them for the player signed in on it.
TEST_F(ServerShop, TheStoreShowsAndPaysAPurchaseToItsBuyerAlone) {
    const Dictionary other = m_server.Control("account");
    // Asks for a page as `who`; an empty dictionary sends no credentials at all. `fields` go in
    // last and so replace any default of the same name.
    const auto store = [&](const char* page, const Dictionary& who, const Dictionary& fields) {
        Engine::HttpCall call{.url = m_server.Url() + "store/" + page, .method = "POST"};
        const Dictionary body{{"account", "phone"}, {"ids", List{"gems_small"}}};
        for (const char* key : {"player_id", "authtoken"})
            if (who.Has(key)) body.Set(key, who.At(key));
        for (const auto& [key, value] : fields) body.Set(key, value);
        call.body = Engine::Json::Write(body);
        return Fetch(call);
    };
    const auto pending = [&](const Dictionary& who) {
        return Parse(store("products", who, {}).body).AsDictionary().At("pending").AsList().Count();
    };
    EXPECT_EQ(store("buy", {}, {{"id", "gems_small"}, {"payload", ""}}).status, 401);
    const Dictionary sold = Parse(store("buy", m_player, {{"id", "gems_small"}, {"payload", ""}}).body).AsDictionary();
    // JSON within JSON within JSON: the receipt is text, its Payload is text again, and the signed
    // purchase data and signature sit inside that.
    const Dictionary payload =
        Parse(Parse(sold.At("receipt").AsText()).AsDictionary().At("Payload").AsText()).AsDictionary();

    EXPECT_EQ(store("products", {}, {}).status, 401);
    // A real player id with a wrong token is refused just like a request with no credentials.
    EXPECT_EQ(store("products", Dictionary{{"player_id", m_player.At("player_id")}, {"authtoken", "guess"}}, {}).status,
              401);
    EXPECT_EQ(pending(other), 0);
    EXPECT_EQ(pending(m_player), 1);

    // Presents the same purchase data and signature whoever asks, so a different result can come
    // only from the player.
    const auto verify = [&](const Dictionary& who) {
        return Call("verifyPurchase", {{"player_id", who.At("player_id")},
                                       {"authtoken", who.At("authtoken")},
                                       {"product_id", "gems_small"},
                                       {"purchase_data", payload.At("json")},
                                       {"signature", payload.At("signature")}})
            .At("verifyPurchase")
            .AsDictionary()
            .At("result");
    };
    // Tried before the buyer verifies, so the failure cannot be put down to the purchase having
    // been paid out already.
    EXPECT_EQ(verify(other), "VERIFY_FAILED");
    EXPECT_EQ(verify(m_player), "VERIFY_SUCCESS");
    store("confirm", other, {{"transaction_id", sold.At("transaction_id")}});
    // Still pending after both the buyer's verification and a stranger's confirmation; it takes
    // the buyer's own confirmation to clear it.
    EXPECT_EQ(pending(m_player), 1);
    store("confirm", m_player, {{"transaction_id", sold.At("transaction_id")}});
    EXPECT_EQ(pending(m_player), 0);
}

/// Made-up devices and payloads fill no more than one player's own purchases, and leave others free to buy.
TEST_F(ServerShop, TheStoreKeepsWhatOnePlayerLeavesPendingSmall) {
    // Gives one string for each outcome: empty for a sale, the store's failure name, or the HTTP
    // status if it is not 200.
    const auto buy = [&](const Dictionary& who, const std::string& device, const std::string& payload) {
        Engine::HttpCall call{.url = m_server.Url() + "store/buy", .method = "POST"};
        call.body = Engine::Json::Write(Dictionary{{"account", device},
                                                   {"player_id", who.At("player_id")},
                                                   {"authtoken", who.At("authtoken")},
                                                   {"id", "gems_small"},
                                                   {"payload", payload}});
        const Engine::HttpReply reply = Fetch(call);
        return reply.status == 200 ? Parse(reply.body).AsDictionary().Get("failure").ToString()
                                   : std::to_string(reply.status);
    };
    // Each device leaves one purchase pending, which brings the player to eight.
    for (int device = 0; device < 8; ++device) EXPECT_EQ(buy(m_player, "device" + std::to_string(device), ""), "");
    // A ninth device is refused although nothing is pending on it, so the count is kept by player.
    // Trying device0 again gets the other failure, for the purchase already waiting there.
    EXPECT_EQ(buy(m_player, "device8", ""), "PurchasingUnavailable");
    EXPECT_EQ(buy(m_player, "device0", ""), "ExistingPurchasePending");
    const Dictionary other = m_server.Control("account");
    // Another player can buy on the device where the first was refused. The payload of 4096
    // characters is the longest accepted here; one more gets status 400.
    EXPECT_EQ(buy(other, "device8", std::string(4096, 'p')), "");
    EXPECT_EQ(buy(other, "device9", std::string(4097, 'p')), "400");
    // A device name of 129 characters is refused for its length, with a payload that is no
    // obstacle.
    EXPECT_EQ(buy(other, std::string(129, 'd'), ""), "400");
}

/// The kickoff bundle is sold for real money, once a player.
TEST_F(ServerShop, TheStoreRefusesAPackWhoseLimitThePlayerHasReached) {
    // Starting a purchase does not count towards the limit; the count that matters is the one
    // written into "packs" next.
    EXPECT_EQ(OwnReply("startPurchase", {{"product_id", "kickoff_bundle"}}).At("result"), "SUCCESS");
    m_server.Control("document", {{"name", "packs"},
                                  {"player_id", m_player.At("player_id")},
                                  {"set", Dictionary{{"purchases", Dictionary{{"kickoff_bundle", 1}}}}}});
    const Dictionary refused = OwnReply("startPurchase", {{"product_id", "kickoff_bundle"}});
    EXPECT_EQ(refused.At("result"), "FAIL");
    EXPECT_EQ(refused.At("error_message"), "TEXT_PackSoldOut");
    // Another product can still be started, so the limit reached is that of the bundle and not of
    // the player's purchases as a whole.
    EXPECT_EQ(OwnReply("startPurchase", {{"product_id", "gems_small"}}).At("result"), "SUCCESS");
}

}  // namespace
}  // namespace Brim::LocalServer
