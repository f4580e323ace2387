/*
 * Tests the pack shop and the packs given as rewards: how the lists are filled, updated and
 * refreshed, what a pack derives from its fields, and what counts as new, collectable or worth a
 * popup. Most tests send JSON through a command and read the result from the packs data. Others go
 * through a log-in, a fetch or a purchase against the test server. Several hold on to a pack
 * across an update and expect the same object to change.
 */
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "framework/core/SyncedTime.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/packs/PackRequests.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/packs/RequestedPackCache.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using testing::ElementsAre;

// Fixture with short access to the packs data, the synced clock and a way to let time pass.
class Packs : public ModelTest {
protected:
    static Handle<PlayerPacksData> Data() { return PlayerData::GetPacksData(); }
    static double Now() { return KW::SyncedTime::GetCurrentTimeInSeconds(); }

    // Returns the ids in the order of the packs, so one comparison covers both which packs are
    // there and how they are sorted. The packs must not be null.
    static std::vector<std::string> Ids(const auto& packs) {
        std::vector<std::string> ids;
        for (const auto& pack : packs) ids.push_back(pack->m_id);
        return ids;
    }

    // The clock jump alone starts nothing; the steps let timers notice it, and settling brings in
    // the replies.
    void LetTimePass(double seconds) {
        Time::Skip(seconds);
        Step(5);
        Settle();
    }
};

TEST_F(Packs, LogInFillsTheShopAndRefreshesOnlyInTheFrontEnd) {
    ASSERT_FALSE(Data()->Packs().empty());
    for (const auto& pack : Data()->Packs()) {
        // A pack whose tab has no place in the ordering, or a store pack with an unknown product
        // id, would be a mistake in the data, so the message names the pack.
        EXPECT_TRUE(Data()->m_tabOrdering.contains(pack->Tab())) << pack->m_id;
        EXPECT_FALSE(pack->IsFree()) << pack->m_id;
        if (pack->IsIAP()) EXPECT_THAT(ShopParams::Instance()->m_productIds, testing::Contains(pack->m_productId));
    }
    EXPECT_TRUE(Data()->IsPackAvailable(ShopParams::Instance()->GetCXPPackIds(0).at(0)));
    const Ref<PackData> first = Data()->Packs().front();

    ClientLink::Get().gameState = eGameState::InGame;
    LetTimePass(301);
    EXPECT_EQ(RequestsTo("api/getPacks").size(), 0u);
    ClientLink::Get().gameState = eGameState::Frontend;
    // One second is enough here, because the refresh became due during the match and was merely
    // held back.
    LetTimePass(1);
    EXPECT_EQ(RequestsTo("api/getPacks").size(), 1u);
    LetTimePass(301);
    EXPECT_EQ(RequestsTo("api/getPacks").size(), 2u);
    // The refresh updates the pack that is already held, so references taken before it stay
    // current.
    EXPECT_EQ(Data()->Packs().front(), first);
}

TEST_F(Packs, AnUpdateAddsAnUnknownPackButDoesNotBringBackADroppedOne) {
    Command("setActivePacks", R"({"packs": [{"id": "a"}, {"id": "b"}]})");
    // Held across the next command, which leaves "b" out, so that the update to a dropped pack can
    // still be observed.
    const Ref<PackData> dropped = Data()->GetPackData("b");
    Command("setActivePacks", R"({"packs": [{"id": "a"}]})");
    // The dropped pack takes the new values, two of two purchases used, but does not return to the
    // list.
    Command("updateActivePack", R"({"id": "b", "purchases": 2, "max_purchases": 2})");
    Command("updateActivePack", R"({"id": "c", "def_id": "gold", "bought_stock": 5})");

    EXPECT_THAT(Ids(Data()->Packs()), ElementsAre("a", "c"));
    EXPECT_FALSE(dropped->CanBuyStock());
    EXPECT_TRUE(Data()->IsPackContextual(*dropped));
    // Five were bought, but no total stock is given, so there is no limit to reach.
    EXPECT_TRUE(Data()->GetPackData("c")->CanBuyStock());
    // No skin was sent, so the definition id is used.
    EXPECT_EQ(Data()->GetPackData("c")->m_revealSkin, "gold");
}

TEST_F(Packs, ATimedPackWithoutARealEndRunsForEverOnceStarted) {
    using enum PackData::eScheduleType;
    struct Case {
        const char* type;
        double start;  ///< From now.
        // In absolute time, unlike the start.
        double finish;
        PackData::eScheduleType expected;
    };
    // The first two cases differ by one second: the larger finish means no end, the smaller is a
    // real one. The third has no end either but has not started, so it stays TIMED.
    for (const Case& sale :
         {Case{"TIMED", -1, 89'999'999'999.0, ALWAYS_ACTIVE}, Case{"TIMED", -1, 89'999'999'998.0, TIMED},
          Case{"TIMED", 60, 89'999'999'999.0, TIMED}, Case{"ALWAYS_ACTIVE", 60, 0, ALWAYS_ACTIVE}}) {
        const Dictionary pack{
            {"id", "sale"}, {"type", sale.type}, {"start_ts", Now() + sale.start}, {"finish_ts", sale.finish}};
        // Each case updates the same pack, so the schedule type has to follow the new values and
        // not stick to the first.
        Command("updateActivePack", Json::Write(pack));
        EXPECT_EQ(Data()->GetPackData("sale")->GetScheduleType(), sale.expected) << sale.type << " " << sale.finish;
    }
}

TEST_F(Packs, ThePurchaseTypeIsDerivedUnlessItIsGiven) {
    using enum PackData::ePurchaseType;
    // No cost and a cost of zero both mean free, and a positive cost means currency. A product id
    // outweighs the cost, and a purchase type that is given outweighs the product id.
    for (const auto& [json, expected] : {std::pair{R"({})", free},
                                         {R"({"cost": {"gems": 0}})", free},
                                         {R"({"cost": {"gems": 5}})", currency},
                                         {R"({"cost": {"gems": 5}, "iap_product_id": "p"})", iap},
                                         {R"({"iap_product_id": "p", "purchase_type": "free"})", free}}) {
        // A fresh pack for each case, so no field is left over from the one before.
        PackData pack;
        KW::DictReader reader{std::string_view(json)};
        pack.Serialise(reader);
        EXPECT_EQ(pack.PurchaseType, expected) << json;
    }
}

TEST_F(Packs, ASeenPackIsNewAgainOnceItRestarts) {
    // "old" has no start time, while "later" starts in 50 seconds, which falls within the 60
    // seconds skipped below.
    Push("setActivePacks",
         {{"packs", List{Dictionary{{"id", "old"}}, Dictionary{{"id", "later"}, {"start_ts", Now() + 50}}}}});
    const auto newness = [] {
        // The flags are set by this call, so it has to come before they are read.
        Data()->DetermineIfPacksNew();
        return std::pair(Data()->Packs()[0]->IsNew, Data()->Packs()[1]->IsNew);
    };
    EXPECT_EQ(newness(), std::pair(true, true));
    Data()->SetSeenPacks(Data()->Packs());
    EXPECT_EQ(newness(), std::pair(false, false));
    LetTimePass(60);
    // "later" has started since it was seen and is new once more; "old" has not restarted and
    // stays seen.
    EXPECT_EQ(newness(), std::pair(false, true));
}

TEST_F(Packs, RewardedPacksAreSeenByDefinitionAndCollectableOnceStarted) {
    Command("setRewardedPacks", R"({"packs": [{"id": "future", "def_id": "a", "start_ts": 4e9},
        {"id": "now", "def_id": "a"}, {"id": "paid", "def_id": "b", "cost": {"gems": 1}}]})");
    // Counts "future" and "now". "paid" costs a gem and is left out.
    EXPECT_EQ(Data()->GetNumFreeRewardedPacks(false), 2);
    // Passing true asks for packs that have started, which rules out "future".
    EXPECT_EQ(Data()->GetNextFreeRewardedPack(true)->m_id, "now");
    EXPECT_TRUE(Data()->HasRewardedPackOnTab("my_packs"));
    EXPECT_TRUE(Data()->HasRewardedPackOnTab("player_pack"));

    EXPECT_EQ(Data()->GetSuitableRewardTutorialPack()->m_id, "now");
    // Saves the current packs as unsuitable for the tutorial, so "now" is no longer offered for
    // it.
    Data()->SaveUnsuitableRewardPackTutorialIds();
    EXPECT_FALSE(Data()->GetSuitableRewardTutorialPack());

    // Marks one pack as seen. "future" and "now" share definition "a", so both are covered, and
    // "paid" with definition "b" is what remains new until it is removed.
    Data()->SetSeenRewardedPacks({Data()->RewardedPacks()[0]});
    EXPECT_TRUE(Data()->HasNewRewardedPack());
    Command("removeRewardedPack", R"({"id": "paid"})");
    EXPECT_FALSE(Data()->HasNewRewardedPack());
}

TEST_F(Packs, RewardedPacksThatTheServerKeepsAreFree) {
    // The server's record maps a pack id to a definition. "retired" has no definition to build a
    // pack from, so that entry is left out at log-in.
    ServerDocument("packs", {{"rewarded", Dictionary{{"rewarded_1", "kickoff_bundle"}, {"rewarded_2", "retired"}}}});
    LogInAgain();
    EXPECT_THAT(Ids(Data()->RewardedPacks()), ElementsAre("rewarded_1"));
    EXPECT_EQ(Data()->GetNumFreeRewardedPacks(true), 1);
}

TEST_F(Packs, OffersPopUpByPriorityWhileTheyCanBeBought) {
    // Apart from "second", each entry misses one condition: a popup, time left, stock left, or a
    // product that the store offers.
    Command("setActivePacks", R"({"packs": [
        {"id": "second", "priority": 2, "finish_ts": 4e9, "offer_data": {"popup": "P"}},
        {"id": "no_popup", "finish_ts": 4e9},
        {"id": "over", "finish_ts": 5, "offer_data": {"popup": "P"}},
        {"id": "sold_out", "total_stock": 1, "bought_stock": 1, "finish_ts": 4e9, "offer_data": {"popup": "P"}},
        {"id": "not_in_store", "iap_product_id": "x", "finish_ts": 4e9, "offer_data": {"popup": "P"}}]})");
    Command("addRewardedPack", R"({"id": "first", "priority": 1, "offer_data": {"popup": "P"}})");
    // Active and rewarded packs are sorted together by priority, so "first" leads although it came
    // in by another command.
    EXPECT_THAT(Ids(Data()->GetOfferPopups()), ElementsAre("first", "second"));

    EXPECT_TRUE(PlayerPacksData::GetOfferDebounceTimes().empty());
    // The half second shows that the time is stored without being rounded.
    PlayerPacksData::SaveOfferDebounceTimes({{"first", 1'800'000'001.5}});
    EXPECT_EQ(PlayerPacksData::GetOfferDebounceTimes().at("first"), 1'800'000'001.5);
}

TEST_F(Packs, AFetchedPackIsGoodForAMinute) {
    const auto cache = PlayerData::GetRequestedPackCache();
    cache->FetchPack("pro_pack");
    Settle();
    Ref<PackData> pack;
    ASSERT_TRUE(cache->TryGetInDatePack("pro_pack", pack));
    EXPECT_FALSE(pack->m_oddsPages.at(0).m_items.empty());

    LetTimePass(61);
    // The minute is over, but the entry is still there: expiry is noticed when the pack is asked
    // for. That request fails and removes the entry, so the order of these three checks matters.
    EXPECT_TRUE(cache->HasPack("pro_pack"));
    EXPECT_FALSE(cache->TryGetInDatePack("pro_pack", pack));
    EXPECT_FALSE(cache->HasPack("pro_pack"));
}

TEST_F(Packs, BuyingSendsThePriceAndReadsTheOutcome) {
    m_server.Control("handler", {{"id", "buyPack"}, {"reply", Dictionary{{"status", "SOLD_OUT"}}}});
    const auto buy = Make<BuyPackLogic>(*Data()->GetPackData("rookie_pack"));
    ASSERT_TRUE(Complete(buy));
    // The status arrives as text and is turned into the enum value.
    EXPECT_EQ(buy->m_status, eBuyPackStatus::SOLD_OUT);
    // The price known to the client goes along with the request.
    EXPECT_EQ(RequestsTo("api/buyPack").at(0).fields.At("cost").AsDictionary().At("cash"), 2000);
}

}  // namespace
}  // namespace Tests
