/*
 * Tests the offers a player can take up: the exchange store, chained offers, and the requests that
 * verify a store purchase or buy a shop item. The offer tests set up game data or commands and
 * check which offers are active, in what order and until when. The request tests script the
 * server's reply, run the request to completion and compare the rewards it reports with the fields
 * it sent.
 */
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "framework/core/SyncedTime.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/shop/PlayerChainedOfferData.h"
#include "game/playerdata/shop/PlayerExchangeStoreData.h"
#include "game/playerdata/shop/PurchaseRequests.h"
#include "tests/support/engine/Required.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using ExchangeOffer = PlayerExchangeStoreData::OfferData;
using ChainedOffer = PlayerChainedOfferData::Offer;

using Offers = ModelTest;

TEST_F(Offers, TheExchangeStoreSellsCardsAndPacksThatExist) {
    std::vector<Ref<ExchangeOffer>> offers;
    PlayerData::GetExchangeStoreData()->GetActiveOffers("exchange_store", offers);
    ASSERT_FALSE(offers.empty());
    // An offer on sale has to point at something that exists: its definition id is looked up among
    // the packs or the player definitions, depending on its type.
    for (const auto& offer : offers) {
        double finishTs = 0;
        EXPECT_EQ(offer->GetAvailability(finishTs), ExchangeOffer::eAvailabilityTypes::active);
        if (offer->m_type == ExchangeOffer::eType::pack)
            EXPECT_TRUE(PlayerData::GetPacksData()->IsPackAvailable(offer->m_defId));
        if (offer->m_type == ExchangeOffer::eType::player)
            EXPECT_TRUE(BrimPlayerDefinitionLibrary::Instance()->HasDefinition(offer->m_defId));
    }
}

TEST_F(Offers, AnExchangeOfferWalksThroughItsWindows) {
    using enum ExchangeOffer::eAvailabilityTypes;
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    const auto offer = Make<ExchangeOffer>();
    offer->m_activeTs = now + 10;
    // Each entry gives a state and the time it ends; a window starts where the one before it
    // ended. The offer is thus inactive until 10, charter_league until 20, active until 30, and
    // finished after that.
    offer->m_availability = {{charter_league, now + 20}, {active, now + 30}};

    // Starts the samples in the middle of the windows, at 5, 15, 25 and 35 seconds, so the little
    // time a step takes cannot push one over a boundary.
    Time::Skip(5);
    for (const auto& [expected, end] :
         {std::pair{inactive, -1.0}, {charter_league, now + 20}, {active, now + 30}, {finished, -1.0}}) {
        double finishTs = 0;
        Step();
        EXPECT_EQ(offer->GetAvailability(finishTs), expected);
        // The end of the current window is reported through the out parameter, and -1 stands for a
        // state without one, before the first window and after the last.
        EXPECT_EQ(finishTs, end);
        // Compares two truth values: the charter league lock has to be there in that window and
        // absent in the other states.
        EXPECT_EQ(offer->GetLockType(expected) == ExchangeOffer::eLockType::CharterLeague, expected == charter_league);
        Time::Skip(10);
    }
}

TEST_F(Offers, ExchangeOffersMergeSortAndStopBeingNew) {
    const auto store = PlayerData::GetExchangeStoreData();
    // The null entry must be skipped without losing the offers after it.
    Command("setExchangeStore", R"({"offers": [null, {"id": "late", "location": "x", "finish_ts": 9, "stock": 5},
        {"id": "soon", "location": "x", "finish_ts": 3}, {"id": "big", "location": "x", "finish_ts": 20, "size": "large"}]})");
    // Sends a new stock and nothing else. The location and finish time from before must survive,
    // or "late" would vanish from "x" or change its place.
    Command("setExchangeStore", R"({"offers": [{"id": "late", "stock": 4}]})");

    std::vector<Ref<ExchangeOffer>> offers;
    store->GetActiveOffers("x", offers);
    // The large offer leads although it finishes last; the other two follow by finish time, 3
    // before 9. These times are long past, so here they order the offers without hiding them.
    EXPECT_THAT(offers, testing::ElementsAre(store->GetOfferData("big"), store->GetOfferData("soon"),
                                             store->GetOfferData("late")));
    EXPECT_EQ(store->GetOfferData("late")->m_stock, 4);

    EXPECT_TRUE(store->DetermineIfOffersNew("x"));
    PlayerExchangeStoreData::SetOffersSeen("x");
    EXPECT_FALSE(store->DetermineIfOffersNew("x"));
    // Offers are marked as seen by location, so seeing those in "x" leaves the other location new.
    EXPECT_TRUE(store->DetermineIfOffersNew("exchange_store"));
}

TEST_F(Offers, AChainIsHiddenFromANewPlayerAndKeepsItsRunAcrossLogIns) {
    SetGameData("chained_offers", R"({"offers": {}})");
    EXPECT_TRUE(PlayerData::GetChainedOfferData()->GetActiveOffers().empty());
    SetGameData("chained_offers", R"({"offers": {"opening_drive": {"onboarded_level": 99, "offers": [{}]}}})");
    // The schedule id names this run of the chain. Finding it again after a later log-in shows
    // that the run was carried on and not replaced by another.
    const std::string scheduleId = PlayerData::GetChainedOfferData()->GetActiveOffers().at(0)->ScheduleId();

    Time::Skip(100);
    LogInAgain();
    EXPECT_TRUE(PlayerData::GetChainedOfferData()->GetOffer(scheduleId));
}

TEST_F(Offers, TheFeaturedChainIsRunningIncompleteAndKnown) {
    SetGameData("chained_offers", R"({"offers": {"c": {"offers": [{"purchase_type": "free"}, {}, {}]}}})");
    // The chain has three offers, the first of them free, so index 3 means complete. "complete"
    // has the latest start, and "over" and "unknown" are further along than "furthest"; each would
    // win one of the searches if it were not ruled out.
    Command("setPlayerChainedOfferData", R"({"active_offers": [
        {"id": "c", "schedule_id": "newest", "start_ts": 9, "finish_ts": 4e9},
        {"id": "c", "schedule_id": "complete", "current_index": 3, "start_ts": 10, "finish_ts": 4e9},
        {"id": "c", "schedule_id": "over", "current_index": 2, "finish_ts": 5},
        {"id": "unknown", "schedule_id": "unknown", "current_index": 2, "finish_ts": 4e9},
        {"id": "c", "schedule_id": "furthest", "current_index": 1, "finish_ts": 4e9}]})");

    Ref<ChainedOffer> offer;
    ASSERT_TRUE(PlayerData::GetChainedOfferData()->TryGetIncompleteOffer(offer));
    // Chosen by progress: index 1 beats the index 0 of "newest".
    EXPECT_EQ(offer->ScheduleId(), "furthest");
    // Looks at the offer the run has reached: index 1 is not free, while "newest" still stands at
    // the free one.
    EXPECT_FALSE(offer->HasFreeOffer());
    ASSERT_TRUE(PlayerData::GetChainedOfferData()->TryGetNewestIncompleteOffer(offer));
    EXPECT_EQ(offer->ScheduleId(), "newest");
    EXPECT_TRUE(offer->HasFreeOffer());
}

TEST_F(Offers, VerifyingSendsTheSignedReceiptAndTakesRewardsOnlyOnSuccess) {
    // The receipt is JSON within JSON: its Payload is a string that itself holds the order and its
    // signature, so it has to be parsed twice.
    const std::string payload = Json::Write(Dictionary{{"json", "order"}, {"signature", "signed"}});
    StoreProduct product{.definition = StoreProduct::Definition{.id = "gems_small"}};
    const auto verify = [&](const std::string& receipt, const std::string& result) {
        // The reply carries nine gems whatever the result is, so a count of 0 can come only from
        // the result being refused.
        const Value rewards = ParsedJson(R"({"items": [{"type": "resource", "resource_type": "gems", "num": 9}]})");
        m_server.Control(
            "handler", {{"id", "verifyPurchase"}, {"reply", Dictionary{{"result", result}, {"reward_data", rewards}}}});
        product.receipt = receipt;
        const auto logic = Make<VerifyPurchaseLogic>(product, Dictionary());
        // Completing means that the request ran its course, which it also does when verification
        // fails.
        EXPECT_TRUE(Complete(logic));
        return logic->Rewards().GetResourceTypeAmount(eResourceType::gems);
    };

    EXPECT_EQ(verify(Json::Write(Dictionary{{"Payload", payload}}), "VERIFY_SUCCESS"), 9);
    // A receipt that cannot be parsed is still sent to the server, with an empty signature.
    EXPECT_EQ(verify("not a receipt", "MISSING_REWARDS"), 0);
    const auto requests = RequestsTo("api/verifyPurchase");
    EXPECT_EQ(requests.at(0).fields.At("purchase_data"), "order");
    EXPECT_EQ(requests.at(0).fields.At("signature"), "signed");
    EXPECT_EQ(requests.at(1).fields.At("signature"), "");
}

TEST_F(Offers, AShopItemIsBoughtByItsIdAndPaidForOnlyByTheServer) {
    // Buys the crate with the given reply and returns the gems among the rewards. It also checks
    // that the balance is the same before and after.
    const auto buy = [&](const Dictionary& reply) {
        m_server.Control("handler", {{"id", "buyShopItem"}, {"reply", reply}});
        const int gems = PlayerData::GetResources()->GetResource(eResourceType::gems);
        const auto logic = Make<BuyShopItemLogic>("gem_crate");
        EXPECT_TRUE(Complete(logic));
        // The request reports rewards but does not add them to the balance itself. A reply with
        // nine gems leaves the player's gems as they were.
        EXPECT_EQ(PlayerData::GetResources()->GetResource(eResourceType::gems), gems);
        return logic->Rewards().GetResourceTypeAmount(eResourceType::gems);
    };

    const Value rewards = ParsedJson(R"({"items": [{"type": "resource", "resource_type": "gems", "num": 9}]})");
    EXPECT_EQ(buy(Dictionary{{"rewards", rewards}}), 9);
    // A reply without rewards still completes and yields none.
    EXPECT_EQ(buy(Dictionary()), 0);
    const auto requests = RequestsTo("api/buyShopItem");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests.at(0).fields.At("product_id"), "gem_crate");
}

}  // namespace
}  // namespace Tests
