/*
 * Plays real-money purchases through the running client against a test server. An order is
 * announced with api/startPurchase, the player answers the store's dialog, store/buy charges, and
 * api/verifyPurchase has the receipt checked before the gems arrive; an order that ends before the
 * charge is reported to api/cancelPurchase. Preference keys mark an order under way, so that the
 * next start can finish or cancel it. The tests break this path at different points through
 * m_server.Control, which has to be called before the request it affects, and then compare
 * results, requests, markers and gems.
 */
#include <gmock/gmock.h>

#include "engine/core/Text.h"
#include "engine/platform/Preferences.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/app/purchases/PurchaseController.h"
#include "game/app/purchases/PurchaseRewardsControllers.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using Engine::Dictionary;
using eResult = PurchaseController::ePurchaseResult;

class Purchases : public ClientTest {
protected:
    Purchases() : ClientTest({{"chained_offers", true}}) {}

    static constexpr int kGemsBought = 100;

    static PurchaseController& Controller() { return *PurchaseController::Instance(); }
    static int Gems() { return PlayerData::GetResources()->GetResource(eResourceType::gems); }
    // Either key alone counts as a leftover, so a false result means that both are gone.
    static bool HasMarker() {
        return Engine::Preferences::HasKey("iap_pending_purchase") ||
               Engine::Preferences::HasKey("iap_purchase_payload");
    }

    // Results are kept in the order they are reported, which can differ from the order of the Buy
    // calls; m_message holds only the latest message.
    void Buy(const std::string& productId = "gems_small") {
        const auto record = [this](eResult result, const auto&, const auto&, const std::string& message) {
            m_results.push_back(result);
            m_message = message;
        };
        Controller().Buy(productId, "alt", {{"type", "shop_item"}}, {&m_owner, record});
    }

    /// Answers the store's sheet, which asks before it charges, as the player would.
    void AnswerStore(std::string_view button = "Yes") {
        // A fatal assertion leaves only this helper: if the dialog never appears, the tap is
        // skipped and the calling test runs on to its own checks.
        ASSERT_TRUE(StepUntil([] { return TopScreen() == "ConfirmationDialog"; }));
        SettleScreens();
        TapObject(button);
    }

    // Starts the app anew while the server keeps its records. The hold on answers must be lifted
    // before StartGame, or a request repeated by the new run, such as api/verifyPurchase, could be
    // held as well. The last second gives the recovery of an unfinished order time to complete.
    void Relaunch() {
        RestartEngine();
        m_server.Control("release", {{"forget", true}});
        StartGame();
        WaitForFrontend();
        StepSeconds(1);
    }

    // The delay is far longer than any test runs, so in effect the answer never comes. A part of
    // the path is enough as `match`: "startPurchase" holds api/startPurchase.
    void HoldAnswerOf(const std::string& match) { m_server.Control("delay", {{"match", match}, {"seconds", 1000}}); }
    // Waits until the request has left, not until it is answered, so that a relaunch interrupts
    // exactly this stage.
    void StepUntilSent(const std::string& path) {
        ASSERT_TRUE(StepUntil([&] { return !RequestsTo(path).empty(); }));
    }

    // Read once, after the ClientTest constructor has run, so the player's data must be loaded by
    // then. It stays the baseline across relaunches.
    const int m_gemsBefore = Gems();
    std::vector<eResult> m_results;
    std::string m_message;
};

TEST_F(Purchases, GrantsWhatWasBoughtAndRefusesASecondOrderMeanwhile) {
    EXPECT_THAT(ClientLink::FindProduct("gems_small"),
                testing::Optional(testing::Field(&ProductDefinition::LocalisedPrice, "$0.99")));
    Buy();
    // Placed while the first order still waits for the dialog, so it is refused at once and its
    // FAIL is recorded ahead of the first order's SUCCESS.
    Buy("gems_large");
    AnswerStore();
    StepSeconds(1);

    EXPECT_EQ(m_results, (std::vector{eResult::FAIL, eResult::SUCCESS}));
    EXPECT_EQ(Gems(), m_gemsBefore + kGemsBought);
    EXPECT_FALSE(HasMarker());
    EXPECT_FALSE(Controller().IsShowingPurchase());

    // A further order shows that the refusal lasts only while another one is open.
    Buy();
    AnswerStore();
    StepSeconds(1);
    EXPECT_EQ(Gems(), m_gemsBefore + 2 * kGemsBought);
}

TEST_F(Purchases, TheStoreChargesOnlyWhenThePlayerAgrees) {
    Buy();
    AnswerStore("No");
    StepSeconds(1);
    EXPECT_EQ(m_results, std::vector{eResult::CANCEL});
    EXPECT_TRUE(RequestsTo("store/buy").empty());
    // The order had already been announced to the server, so declining it has to be reported, and
    // only once.
    EXPECT_EQ(RequestsTo("api/cancelPurchase").size(), 1u);
    EXPECT_EQ(Gems(), m_gemsBefore);
    EXPECT_FALSE(Engine::Preferences::HasKey("iap_pending_purchase"));
}

TEST_F(Purchases, FailWithAReasonAndLeaveNothingBehind) {
    Buy("no_such_product");
    StepSeconds(1);
    EXPECT_EQ(m_message, "TEXT_StoreInactive");

    // The request itself succeeds with status 200 and the failure is in the body, so the result is
    // CANCEL and not FAIL. The single cancel request below also shows that the unknown product
    // sent none.
    m_server.Control("fail", {{"match", "store/buy"}, {"status", 200}, {"body", R"({"failure": "UserCancelled"})"}});
    Buy();
    AnswerStore();
    StepSeconds(1);
    EXPECT_EQ(RequestsTo("api/cancelPurchase").size(), 1u);

    // With purchases switched off the refusal comes within Buy itself, so the third result is
    // checked without stepping the clock.
    ShopParams::Instance()->m_enableIAPs = false;
    Buy();
    EXPECT_EQ(m_results, (std::vector{eResult::FAIL, eResult::CANCEL, eResult::FAIL}));
    EXPECT_FALSE(Engine::Preferences::HasKey("iap_pending_purchase"));
    EXPECT_FALSE(Controller().IsShowingPurchase());
    EXPECT_EQ(Gems(), m_gemsBefore);
}

/// What the shop hears of a real-money purchase: the rewards, or why not in the player's words; and nothing once it
/// stopped listening, though the purchase itself goes through.
TEST_F(Purchases, TheShopHearsWhyAPurchaseFailedAndNothingOnceItStoppedListening) {
    std::vector<std::string> heard;
    // The controller is returned and held by the test, so that silence after a cancelled token
    // cannot come from the controller having been destroyed.
    const auto purchase = [&](const CancellationToken& ct) {
        const auto controller = Engine::Make<IAPRewardsController>("gems_small", Dictionary{{"type", "shop_item"}});
        controller->Purchase({&m_owner, [&heard](const RewardsDefinition&) { heard.push_back("granted"); }},
                             {&m_owner,
                              [&heard](eBuyPackStatus status, const std::string& message) {
                                  heard.push_back(Engine::EnumName(status) + " " + message);
                              }},
                             "", ct);
        return controller;
    };
    const auto declined = purchase({});
    AnswerStore("No");
    StepSeconds(1);
    const auto bought = purchase({});
    AnswerStore();
    StepSeconds(1);
    ShopParams::Instance()->m_enableIAPs = false;
    const auto inactive = purchase({});
    StepSeconds(1);
    ShopParams::Instance()->m_enableIAPs = true;
    const CancellationToken token = CancellationToken::Create();
    const auto unheard = purchase(token);
    // Cancelled while the order is open but before the dialog is answered. The charge still goes
    // through: two of the four purchases add gems, but only three are heard of.
    token.Cancel();
    AnswerStore();
    StepSeconds(1);

    EXPECT_THAT(heard, testing::ElementsAre("INVALID TEXT_IAP_Canceled", "granted", "INVALID TEXT_StoreInactive"));
    // The cancellation is logged as one error, which is expected here.
    EXPECT_EQ(TakeErrors("Cancellation Requested by threading token"), 1);
    EXPECT_EQ(Gems(), m_gemsBefore + 2 * kGemsBought);
}

/// A pack tells the server whether it is on sale for a time only by its schedule's number.
TEST_F(Purchases, APackIsPaidForWithItsScheduleAsANumber) {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    const auto pack = [now](PackData::eScheduleType schedule, double finish) {
        PackData pack;
        pack.m_id = pack.m_defId = pack.m_productId = "kickoff_bundle";
        pack.m_scheduleType = schedule;
        pack.m_startTs = now - 1;
        pack.m_finishTs = finish;
        return pack;
    };
    const auto scheduleSent = [](const PackData& pack) {
        return IAPRewardsController(pack).PurchaseData().Get("pack_type");
    };
    EXPECT_EQ(scheduleSent(pack(PackData::eScheduleType::ALWAYS_ACTIVE, now + 3600)), 0);
    // A timed pack whose end lies this far ahead counts as not limited and sends 0, like one that
    // is always active; the same type ending in an hour sends 1 below.
    EXPECT_EQ(scheduleSent(pack(PackData::eScheduleType::TIMED, 89'999'999'999.0)), 0);

    const auto controller = Engine::Make<IAPRewardsController>(pack(PackData::eScheduleType::TIMED, now + 3600));
    controller->Purchase({&m_owner, [this](const RewardsDefinition&) { m_results.push_back(eResult::SUCCESS); }},
                         {&m_owner, [this](eBuyPackStatus, const std::string&) { m_results.push_back(eResult::FAIL); }},
                         "", {});
    AnswerStore();
    StepSeconds(1);
    // The whole dictionary is compared, so a missing or additional field fails the test too, as
    // would a schedule sent as text.
    EXPECT_EQ(
        RequestsTo("api/verifyPurchase").back().fields.Get("product_data"),
        (Dictionary{{"type", "pack"}, {"pack_id", "kickoff_bundle"}, {"def_id", "kickoff_bundle"}, {"pack_type", 1}}));
    EXPECT_EQ(m_results, std::vector{eResult::SUCCESS});
}

/// The parameter is the request whose answer the app does not live to see.
class InterruptedPurchase : public Purchases, public testing::WithParamInterface<const char*> {};

// Holding store/buy leaves the app without a receipt; holding api/verifyPurchase leaves it without
// the verdict. Either way the callback and the arguments of Buy are gone after the relaunch, so
// the alternative id and product data sent then must come from what was saved before.
TEST_P(InterruptedPurchase, IsGrantedExactlyOnceAtTheNextStart) {
    HoldAnswerOf(GetParam());
    Buy();
    AnswerStore();
    StepUntilSent(GetParam());

    Relaunch();
    EXPECT_EQ(Gems(), m_gemsBefore + kGemsBought);
    const Dictionary verification = RequestsTo("api/verifyPurchase").back().fields;
    EXPECT_EQ(verification.Get("alt_product_id"), "alt");
    EXPECT_EQ(verification.Get("product_data"), (Dictionary{{"type", "shop_item"}}));
    EXPECT_FALSE(HasMarker());
    EXPECT_TRUE(RequestsTo("api/cancelPurchase").empty());

    // A second relaunch must find nothing to resume: neither the gems nor the number of
    // verifications may change.
    const size_t verifications = RequestsTo("api/verifyPurchase").size();
    Relaunch();
    EXPECT_EQ(Gems(), m_gemsBefore + kGemsBought);
    EXPECT_EQ(RequestsTo("api/verifyPurchase").size(), verifications);
}

INSTANTIATE_TEST_SUITE_P(AfterTheCharge, InterruptedPurchase, testing::Values("store/buy", "api/verifyPurchase"));

/// The node of a chain that is sold for real money moves on only with a receipt for its own product.
TEST_F(Purchases, OnlyTheNodesOwnProductMovesAChainOn) {
    const std::string playerId = KW::PerPlayerPrefs::GetPlayerId();
    const Dictionary runs = m_server.Control("document", {{"name", "chained_offers"}, {"player_id", playerId}});
    const Dictionary run = runs.At("opening_drive").AsDictionary();
    // Moves the player to node 3 directly on the server. This relies on `run` referring to the
    // entry inside `runs`, since `runs` is what gets sent back.
    run.Set("current_index", 3);
    m_server.Control("document", {{"name", "chained_offers"}, {"player_id", playerId}, {"set", runs}});
    const Dictionary node{
        {"type", "offer_node"}, {"chain_id", "opening_drive"}, {"schedule_id", run.At("schedule_id")}, {"index", 3}};
    // Buys a product on behalf of the node and returns the chain's index as the server then holds
    // it.
    const auto buy = [&](const std::string& productId) {
        Controller().Buy(productId, "alt", node,
                         {&m_owner, [this](eResult result, auto&&...) { m_results.push_back(result); }});
        AnswerStore();
        StepSeconds(1);
        return m_server.Control("document", {{"name", "chained_offers"}, {"player_id", playerId}})
            .At("opening_drive")
            .AsDictionary()
            .At("current_index")
            .ToInt();
    };
    // The first purchase is genuine and succeeds, but its receipt is for another product, so the
    // index stays at 3; only the node's own product takes it to 4.
    EXPECT_EQ(buy("gems_small"), 3);
    EXPECT_EQ(buy("opening_drive_gems"), 4);
    EXPECT_EQ(m_results, (std::vector{eResult::SUCCESS, eResult::SUCCESS}));
}

TEST_F(Purchases, OneAbandonedBeforeTheChargeIsCancelledAtTheNextStart) {
    // Without this answer the order never reaches the store's dialog, so nothing has been charged
    // and the next start may cancel it.
    HoldAnswerOf("startPurchase");
    Buy();
    StepUntilSent("api/startPurchase");

    Relaunch();
    EXPECT_EQ(RequestsTo("api/cancelPurchase").size(), 1u);
    // The player is told through a stored shop message that names the product.
    EXPECT_NE(KW::PerPlayerPrefs::GetString("shop_message").find("Gems Small"), std::string::npos);
    EXPECT_FALSE(HasMarker());
    EXPECT_EQ(Gems(), m_gemsBefore);
}

TEST_F(Purchases, CanBeMadeAgainAfterAFailedRequestHasRestartedTheClient) {
    // The interrupted order never calls back: the one result at the end belongs to the second Buy,
    // which also shows that no open order blocks it.
    m_server.Control("fail", {{"match", "startPurchase"}, {"count", 2}});
    Buy();
    StepSeconds(15);
    ASSERT_EQ(RequestsTo("api/login").size(), 1u);
    WaitForFrontend();
    TakeErrors("startPurchase");

    Buy();
    AnswerStore();
    StepSeconds(1);
    EXPECT_EQ(m_results, std::vector{eResult::SUCCESS});
}

TEST_F(Purchases, OneWhoseCheckRestartedTheClientIsCheckedAgainAfterSigningIn) {
    // Both failures hit after the charge, so the order must not be dropped. Of the three
    // verifications counted below, two fail and the one after signing in grants the gems.
    m_server.Control("fail", {{"match", "verifyPurchase"}, {"count", 2}});
    Buy();
    AnswerStore();
    StepSeconds(15);
    WaitForFrontend();
    StepSeconds(1);
    TakeErrors("verifyPurchase");

    EXPECT_EQ(RequestsTo("api/verifyPurchase").size(), 3u);
    EXPECT_EQ(Gems(), m_gemsBefore + kGemsBought);
    EXPECT_FALSE(HasMarker());
    // The callback did not survive the restart, so the purchase completes without reporting a
    // result.
    EXPECT_TRUE(m_results.empty());
}

TEST_F(Purchases, TheServerBelievesNoAlteredReceipt) {
    Buy();
    AnswerStore();
    StepSeconds(1);
    const Dictionary sent = RequestsTo("api/verifyPurchase").at(0).fields;
    const std::string data = sent.At("purchase_data").AsText();
    // Sends a receipt straight to the server, past the controller, with the signature of the real
    // purchase.
    const auto verify = [&](const std::string& purchaseData) {
        const auto logic = Engine::Make<KW::Server::GenericServerTransactionLogic>(
            "verifyPurchase", Dictionary{{"purchase_data", purchaseData}, {"signature", sent.At("signature")}}, 0);
        Complete(logic);
        return logic->GetResult().value().Get("result");
    };
    // The signature covers the text of the receipt, so changing the product breaks it. The
    // unaltered text passes that check but has already been used, and neither attempt adds gems.
    EXPECT_EQ(verify(Engine::Replace(data, "gems_small", "gems_large")), "VERIFY_FAILED");
    EXPECT_EQ(verify(data), "ALREADY_PURCHASED");
    EXPECT_EQ(Gems(), m_gemsBefore + kGemsBought);
}

}  // namespace
}  // namespace Tests
