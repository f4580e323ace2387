/*
 * Tests the marketplace side of the player data: listings, searches, purchases, quick-sell offers,
 * notifications and the trade wire. A test sends the client commands or scripts the test server's
 * replies, moves the clock or steps the model, then reads back client state and the requests that
 * reached the server. The request log keeps growing through a test, so a later count includes the
 * earlier requests. Objects obtained before a command are often checked after it, which relies on
 * the client updating them in place.
 */
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/marketplace/BlockchainNotificationData.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/marketplace/TradeWireData.h"
#include "tests/support/engine/Required.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using eListing = MarketplaceItemData::eState;
using eOffer = MarketplaceOffer::eState;

// Fixture for tests that feed listings and scripted replies to the marketplace. The scripted
// replies are set by handler name and stay in force for repeated calls until Answer sets another.
class Marketplace : public ModelTest {
protected:
    static Handle<PlayerMarketplaceData> Market() { return PlayerData::GetMarketplaceData(); }

    /// Sends a listing of a quarterback, and returns the one that is held under its id afterwards.
    static Ref<MarketplaceItemData> ListCard(const std::string& id, float priceZelk = 1,
                                             const std::string& defId = "unowned") {
        // The default definition is one that the player holds no card of; tests that need an owned
        // kind pass its definition instead.
        const Dictionary card{{"def_id", defId}, {"position", "QB"}};
        const List listings;
        // The id serves as both listing id and item id, so passing the id of a card on the roster
        // makes a listing of that very card.
        listings.Add(Dictionary{{"listing_id", id}, {"item_id", id}, {"price_zelk", priceZelk}, {"player", card}});
        Command("setMarketplaceListings", Json::Write(Dictionary{{"listings", listings}}));
        // What comes back is the held listing, which is not necessarily the one just sent: a
        // listing that is being bought keeps its old values.
        return Market()->GetMarketplaceListingById(id);
    }

    // Sets the reply before the request is made; a reply set afterwards applies to the next poll,
    // which is how a pending purchase is later completed.
    void Answer(const std::string& handlerId, std::string_view reply) {
        m_server.Control("handler", {{"id", handlerId}, {"reply", ParsedJson(reply)}});
    }

    // Jumps the clock, then steps so that timers see the new time, then settles the requests they
    // started. With 0 seconds it just lets outstanding work finish.
    void LetTimePass(double seconds) {
        Time::Skip(seconds);
        Step(5);
        Settle();
    }
};

TEST_F(Marketplace, TheServerRecommendsPricedCardsAndAnswersThePolls) {
    const MarketplaceListings listings = Market()->GetUnfilteredRecommendations(-1);
    ASSERT_FALSE(listings.empty());
    for (const auto& listing : listings) {
        // Taken as a copy before the refresh, so the comparison shows that the client's own
        // calculation arrives at the same cost as before.
        const ResourceCollection sent = listing->m_cost;
        Market()->RefreshListingCosts();
        EXPECT_TRUE(sent.HasAnyAmount());
        EXPECT_EQ(listing->m_cost, sent);
        EXPECT_EQ(PlayerMarketplaceData::GetMatchingCard(*listing)->Role, listing->m_item->Role);
    }

    // Polling is held back during a match. The 601 seconds spent there are not made up for later:
    // after the second jump there is one request of each kind, not two.
    ClientLink::Get().gameState = eGameState::InGame;
    LetTimePass(601);
    EXPECT_TRUE(RequestsTo("api/getMpRecommendations").empty());
    EXPECT_TRUE(RequestsTo("api/getBlockchainNotifications").empty());
    ClientLink::Get().gameState = eGameState::Frontend;
    LetTimePass(601);
    EXPECT_EQ(RequestsTo("api/getMpRecommendations").size(), 1u);
    EXPECT_EQ(RequestsTo("api/getBlockchainNotifications").size(), 1u);
}

TEST_F(Marketplace, AListingWithoutACardIsSkippedAndOneBeingBoughtIsNotReplaced) {
    Command("setMarketplaceListings", R"({"listings": [{"listing_id": "empty"}]})");
    // The entry has an id but no player, so it is reported once and not stored.
    EXPECT_EQ(TakeErrors("is not a PlayerItem"), 1);
    EXPECT_FALSE(Market()->GetMarketplaceListingById("empty"));

    ListCard("a", 1);
    EXPECT_EQ(ListCard("a", 2)->m_priceZelk, 2);
    // From here on the listing is in the middle of a purchase, and the price the player agreed to
    // must not change under it.
    ListCard("a", 2)->m_state = eListing::PURCHASING;
    Step();
    ListCard("b");
    // Price 3 is sent, but 2 is still held. Resending also leaves the listing ahead of "b" in the
    // recommendations.
    EXPECT_EQ(ListCard("a", 3)->m_priceZelk, 2);
    EXPECT_EQ(Market()->GetUnfilteredRecommendations(2)[0]->m_listingId, "a");
    EXPECT_EQ(Market()->GetUnfilteredRecommendations(2)[1]->m_listingId, "b");
}

TEST_F(Marketplace, KindsThatThePlayerOwnsOnlyTopUpToThree) {
    // Takes the listings from log-in out of the running, so that the counts below depend on this
    // test's listings alone.
    for (const auto& listing : Market()->GetUnfilteredRecommendations(-1)) listing->m_state = eListing::UNAVAILABLE;
    const Ref<BrimPlayerItem> owned = PlayerData::GetRoster()->Items().at(0);
    // The listing carries the item id of a card on the roster, so it is marked as owned and does
    // not count as a recommendation.
    EXPECT_EQ(ListCard(owned->ID())->m_state, eListing::OWNED);
    EXPECT_FALSE(Market()->HasRecommendations());

    ListCard("fresh");
    for (const char* id : {"a", "b", "c", "d"}) ListCard(id, 1, owned->m_defId);
    const MarketplaceListings recommended = Market()->GetUnfilteredRecommendations(5);
    // Five listings are available and five are asked for, yet three come back: "fresh", whose kind
    // is not owned, and two of the four owned kinds to fill up to three.
    ASSERT_EQ(recommended.size(), 3u);
    EXPECT_EQ(recommended[0]->m_listingId, "fresh");
}

TEST_F(Marketplace, CostsRoundUpAndSaturate) {
    // The price is multiplied by both rates: 1 * 0.5 * 100 is 50, 1.001 gives 50.05 and rounds up
    // to 51, and 1e12 gives 5e13, which does not fit an int and is held at its maximum.
    for (const auto& [price, credits] : {std::pair{1.0f, 50}, {1.001f, 51}, {1e12f, std::numeric_limits<int>::max()}})
        EXPECT_EQ(ListCard("a", price)->CalculateCreditsCost(0.5f, 100), credits) << price;
}

TEST_F(Marketplace, EveryPendingPurchaseIsPolledToItsEnd) {
    Answer("purchaseListing", R"({"status": "PENDING"})");
    Answer("getPurchaseStatus", R"({"status": "PENDING"})");
    const auto first = ListCard("first");
    const auto second = ListCard("second");
    // Both purchases are started before anything settles, so two of them are pending at once and
    // neither may displace the other.
    Market()->OnStartPurchase(first);
    Market()->OnStartPurchase(second);
    Settle();
    LetTimePass(6);
    EXPECT_EQ(first->m_state, eListing::PURCHASING);

    Answer("getPurchaseStatus", R"({"status": "PURCHASED"})");
    LetTimePass(6);
    EXPECT_EQ(first->m_state, eListing::PURCHASED);
    EXPECT_EQ(second->m_state, eListing::PURCHASED);
    LetTimePass(6);
    // Two purchases polled in two rounds make four requests. The third jump adds none, because a
    // finished purchase is no longer polled.
    EXPECT_EQ(RequestsTo("api/getPurchaseStatus").size(), 4u);
}

TEST_F(Marketplace, HistoryMergesByIdNewestFirstToTheSecond) {
    Command("setMarketplaceHistory",
            R"({"history": [{"id": "a", "ts": 1800000000000}, {"id": "b", "ts": 1800000001000}]})");
    // Sends "a" again with credits and leaves "b" out. Merging by id keeps both entries, where
    // replacing the history would leave one.
    Command("setMarketplaceHistory",
            R"({"history": [{"id": "a", "ts": 1800000000000, "credits": 7}], "expire_ts": 4e9})");
    PlayerMarketplaceData::History history;
    // The checks follow without a step, so the callback has to run before this call returns.
    Market()->GetTransactionHistory({&m_owner, [&](const PlayerMarketplaceData::History& held) { history = held; }});
    ASSERT_EQ(history.size(), 2u);
    // The timestamps are in milliseconds and lie 1000 apart, so one second is enough to put "b"
    // first.
    EXPECT_EQ(history[0]->m_id, "b");
    EXPECT_EQ(history[1]->m_credits, 7);
}

TEST_F(Marketplace, EqualSearchesShareOneRequestAndStayCurrentForTenSeconds) {
    // The expiry in the reply is long past, yet the query below is Ready and lapses by its own ten
    // seconds.
    Answer("getMarketplaceListings",
           R"({"listings": [{"listing_id": "x", "player": {"position": "QB"}}], "expire_ts": 1})");
    const auto option = [](eFilterType type, const char* value) {
        return Make<FilterOption>(type, value, FilterOption::Predicate(), false);
    };
    const MarketplaceQuery::FilterOptions filters{
        option(eFilterType::Rarity, "epic"), option(eFilterType::Position, "QB"), option(eFilterType::Rarity, "rare")};
    const auto query = Market()->GetMarketplaceQuery(filters, "", "Power", {});
    // Equal arguments give back the same query object, which is why a single request goes out for
    // both calls.
    EXPECT_EQ(Market()->GetMarketplaceQuery(filters, "", "Power", {}), query);
    EXPECT_EQ(query->GetState(), MarketplaceQuery::eState::Processing);

    LetTimePass(0);
    EXPECT_EQ(query->GetState(), MarketplaceQuery::eState::Ready);
    EXPECT_TRUE(Market()->GetMarketplaceListingById("x"));
    const auto requests = RequestsTo("api/getMarketplaceListings");
    ASSERT_EQ(requests.size(), 1u);
    // Values are grouped by filter type in order of first appearance, so "rare" joins "epic"
    // although a position stands between them.
    EXPECT_EQ(Json::Write(requests[0].fields.At("filters")),
              R"([{"type":"Rarity","values":["epic","rare"]},{"type":"Position","values":["QB"]}])");

    LetTimePass(11);
    EXPECT_EQ(query->GetState(), MarketplaceQuery::eState::Invalid);
}

TEST_F(Marketplace, QuickSellAsksInBatchesNewestFirst) {
    Answer("getInstantSellOffers", "{}");
    for (int card = 0; card < 70; ++card) {
        Market()->OfferCache()->QueueItemOffer(std::to_string(card));
        // Queues "0" again after each card. It must neither be asked for twice nor move to the
        // front.
        Market()->OfferCache()->QueueItemOffer("0");
    }
    StepSeconds(5);

    std::vector<int> sizes;
    const auto requests = RequestsTo("api/getInstantSellOffers");
    for (const auto& request : requests) sizes.push_back(request.fields.At("item_ids").AsList().Count());
    // 30 + 30 + 10 is 70, one entry for each distinct card.
    ASSERT_THAT(sizes, testing::ElementsAre(30, 30, 10));
    EXPECT_EQ(requests[0].fields.At("item_ids").AsList().At(0), "69");
}

TEST_F(Marketplace, QuotesArePricedCachedAndLockable) {
    Command("setMarketplaceExchangeRates", R"({"zelk_to_usd_bid": 0.25, "usd_to_vc": 10})");
    Answer(
        "getInstantSellOffers",
        R"({"offers": [{"offer_id": "o", "player_item_id": "a", "price_zelk": 2.1, "fee_zelk": 0.01, "state": "NONE"}]})");
    const auto cache = Market()->OfferCache();
    const auto quoted = cache->QueueItemOffer("a");
    // The scripted reply holds no offer for "b", which tests that a missing quote is remembered
    // too.
    const auto unquoted = cache->QueueItemOffer("b");
    ASSERT_TRUE(StepUntil([&] { return quoted->State() == eOffer::HasOffer; }, 5));
    // One zelk is worth 0.25 * 10 = 2.5 credits. The price of 2.1 comes to 5.25 and shows as 5,
    // while the fee of 0.01 comes to 0.025 and still shows as 1.
    EXPECT_EQ(quoted->Cost().GetResourceAmount(eResourceType::credits), 5);
    EXPECT_EQ(quoted->Fee().GetResourceAmount(eResourceType::credits), 1);

    LetTimePass(30);
    EXPECT_EQ(cache->QueueItemOffer("b")->State(), eOffer::NoOffer);
    // Together with the 30 seconds before, this passes a minute. Asking at 30 seconds did not
    // extend the answer's life, so "b" is requested again.
    LetTimePass(31);
    EXPECT_EQ(cache->QueueItemOffer("b")->State(), eOffer::Updating);

    // The update names no offer id, and the one from the quote is kept.
    Command("setOfferData", R"({"player_item_id": "a", "state": "PENDING"})");
    EXPECT_EQ(quoted->OfferId(), "o");
    // While locked, the offer ignores state changes from the server, so the SUCCESS below leaves
    // it pending.
    quoted->Locked = true;
    Command("setOfferData", R"({"player_item_id": "a", "state": "SUCCESS"})");
    EXPECT_EQ(quoted->State(), eOffer::OfferAcceptedAndPending);
}

TEST_F(Marketplace, RepliesThatOutliveThePlayerDataAreDropped) {
    Answer("purchaseListing", R"({"status": "PURCHASED"})");
    Answer("getMarketplaceListings", R"({"listings": [{"player": {"position": "QB"}}]})");
    // Holds back two replies, enough for the purchase and the search, so both are still under way
    // when the player data is replaced.
    m_server.Control("delay", {{"count", 2}, {"seconds", 2}});
    const auto listing = ListCard("a");
    Market()->OnStartPurchase(listing);
    const auto query = Market()->GetMarketplaceQuery({}, "", "", {});
    Market()->OfferCache()->QueueItemOffer("b");

    RecreatePlayerData();
    // Four seconds outlast the two-second delay. The listing and query are still held here, so a
    // late reply that was applied would show on them.
    StepSeconds(4);
    EXPECT_EQ(listing->m_state, eListing::PURCHASING);
    EXPECT_TRUE(query->Listings().empty());
    // The quick-sell request was queued but not yet sent, and it goes away with its cache.
    EXPECT_TRUE(RequestsTo("api/getInstantSellOffers").empty());
}

TEST_F(Marketplace, ANotificationEndsItsPurchaseAndIsShownOnce) {
    const auto listing = ListCard("a");
    const auto notifications = PlayerData::GetBlockchainNotificationData();
    const std::string news =
        R"({"notifications": [{"type": "mp_purchase", "notification_id": "a", "status": "PurchaseSucceeded"}]})";
    Command("setBlockchainNotifications", news);
    // The same news twice before it is shown makes one entry: showing it once leaves nothing
    // behind.
    Command("setBlockchainNotifications", news);
    EXPECT_EQ(listing->m_state, eListing::PURCHASED);

    // Marks the id as shown, so a later repeat is dropped as well.
    notifications->OnNotificationShown(notifications->GetNotification());
    Command("setBlockchainNotifications", news);
    EXPECT_FALSE(notifications->GetNotification());
}

TEST_F(Marketplace, TheTradeWireKeepsTheLastFiftyAndRepeatsOnlyThoseItDropped) {
    const auto wire = PlayerData::GetTradeWireData();
    const List messages;
    for (int number = 0; number < 60; ++number) messages.Add(std::to_string(number));
    Command("setTradeWireMessages", Json::Write(Dictionary{{"messages", messages}}));
    // Of 0 to 59 the first ten are dropped, and 10 to 59 come out oldest first.
    for (int number = 10; number < 60; ++number) EXPECT_EQ(wire->PopMessage(), std::to_string(number));

    // "10" is among the fifty that were kept, so it counts as a repeat. "9" was dropped and may
    // come again, but its second copy is a repeat in turn.
    Command("setTradeWireMessages", R"({"messages": ["10", "9", "9"]})");
    EXPECT_EQ(wire->PopMessage(), "9");
    EXPECT_FALSE(wire->PopMessage());
}

}  // namespace
}  // namespace Tests
