/*
 * Runs the chained offer screen in a test client against a test server, with the chained_offers
 * setting on. One test buys a node and lets the refusal arrive only after the screen has been
 * left. The others take the first node item on the screen, feed it a definition read from JSON
 * through OnInitItem, and read the outcome from the UIDataDictionary beside it or from the payload
 * of the screen it opens. Each test first waits for ChainedOfferScreen to be on top, since the
 * node items are looked up there.
 */
#include "engine/core/Format.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/config/shop/ChainedOffersParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/shop/PlayerChainedOfferData.h"
#include "game/ui/shell/payloads/PackStateData.h"
#include "game/ui/shop/ChainedOffers.h"
#include "tests/support/client/ClientTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

class ChainedOffers : public ClientTest {
protected:
    // With this setting on, the tests find ChainedOfferScreen on top just by stepping, without
    // sending a flow event for it.
    ChainedOffers() : ClientTest({{"chained_offers", true}}) {}
};

TEST_F(ChainedOffers, ARefusalThatAnswersOnceTheChainIsLeftIsToldOverTheHubAndLeavesItWorking) {
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "ChainedOfferScreen"; }, 30)) << TopScreen();
    SettleScreens();
    // The server has begun another run of the chain meanwhile, and so refuses the node that the screen sells.
    const std::string chainId = ChainedOffersParams::Instance()->Offers().begin()->first;
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // Only the schedule id tells this run from the one on screen. Its window, from a minute ago to
    // a day ahead, is open now, so the refusal does not come from an offer that has run out of
    // time.
    ServerDocument("chained_offers", {{chainId, Dictionary{{"id", chainId},
                                                           {"schedule_id", chainId + "_elsewhere"},
                                                           {"start_ts", now - 60},
                                                           {"finish_ts", now + 86400},
                                                           {"current_index", 0}}}});
    // The answer to the purchase is held back far longer than the test lasts, until the release
    // below lets it go. That fixes the order: buy, leave, then be refused.
    m_server.Control("delay", {{"match", "buyChainedOffer"}, {"seconds", 1000}});
    const auto nodes = Screens().FindScreen("ChainedOfferScreen")->GetComponentsInChildren<ChainedNodeItem>(false);
    ASSERT_FALSE(nodes.empty());
    nodes.front()->Buy();
    // A few frames for the purchase to go out before the flow that started it is ended.
    Step(5);

    Flow().SendFlowEvent("ON_DONE", "ChainedOffers");
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "GameHUBScreen"; }, 20)) << TopScreen();
    SettleScreens();
    m_server.Control("release");
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "MessageDialog"; }, 20)) << TopScreen();
    SettleScreens();
    EXPECT_EQ(Screens().GetComponentOnScreen<KW::Frontend::UIDataDictionary>("MessageDialog")->GetVariable("message"),
              "TEXT_OfferExpired");
    TapObject("Confirm");
    Step(10);
    // The chain's flow is gone by now, so an event still sent to it on confirming would be logged
    // as this error.
    EXPECT_EQ(TakeErrors("Failed to find fsm"), 0);
    EXPECT_EQ(TopScreen(), "GameHUBScreen");
}

TEST_F(ChainedOffers, APlainNodeThatHoldsAPackShowsThePacksLookAndValueBadge) {
    using Node = ChainedOffersParams::ChainedOfferNodeDefinition;
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "ChainedOfferScreen"; }, 30)) << TopScreen();
    SettleScreens();
    const auto nodes = Screens().FindScreen("ChainedOfferScreen")->GetComponentsInChildren<ChainedNodeItem>(false);
    ASSERT_FALSE(nodes.empty());
    const Handle<ChainedNodeItem> node = nodes.front();
    // A reference to the node's own dictionary, which OnInitItem fills anew, so each read below
    // sees the latest call of show.
    const auto& dd = *node->GetComponent<KW::Frontend::UIDataDictionary>();
    const std::string chainId = ChainedOffersParams::Instance()->Offers().begin()->first;
    // Two packs: drawn by the plain node rather than as a pack tile.
    const auto show = [&](const std::string& value) {
        // The node itself is free while its pack costs 250 gems, so a price seen on the card can
        // come only from pack_data. An empty value leaves the key out of the JSON altogether.
        const std::string json =
            R"({"index": 1, "chain_id": ")" + chainId +
            R"(", "purchase_type": "free", "rewards": {"items": [{"type": "pack", "num": 2, "id": "p"}]},
                "pack_data": {"id": "p", "skin": "gold", "purchase_type": "currency", "cost": {"gems": 250})" +
            (value.empty() ? std::string() : R"(, "value": ")" + value + R"(")") + "}}";
        const auto definition = KW::DictSerialiser::GenericRead<Ref<Node>>(KW::DictReader(json).GetHashtable());
        // No run has the schedule id "none", so the node is shown without belonging to an active
        // offer.
        node->OnInitItem(0, Dictionary{{"offer_node", definition}, {"active_offer_id", "none"}});
    };
    show("3");
    EXPECT_EQ(dd.GetString("skin"), "gold");
    EXPECT_TRUE(dd.GetVariable("is_pack").ToBool());
    EXPECT_EQ(dd.GetString("value_type"), "strikethrough");
    // The struck-out price is the pack's cost times its value: 250 gems * 3 = 750.
    EXPECT_EQ(dd.GetString("strikethrough_price"), "750");
    // The same item is filled again, so the strikethrough badge of the first pack has to be
    // cleared, not merely left unset.
    show("");
    EXPECT_EQ(dd.GetString("value_type"), "none");
}

TEST_F(ChainedOffers, ANodeSoldForAProductTheStoreDoesNotKnowShowsNoPriceLeftOnItsCardByAnother) {
    using Node = ChainedOffersParams::ChainedOfferNodeDefinition;
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "ChainedOfferScreen"; }, 30)) << TopScreen();
    SettleScreens();
    const auto nodes = Screens().FindScreen("ChainedOfferScreen")->GetComponentsInChildren<ChainedNodeItem>(false);
    ASSERT_FALSE(nodes.empty());
    const Handle<ChainedNodeItem> node = nodes.front();
    const auto& dd = *node->GetComponent<KW::Frontend::UIDataDictionary>();
    const std::string chainId = ChainedOffersParams::Instance()->Offers().begin()->first;
    const auto show = [&](const std::string& product) {
        const std::string json =
            R"({"index": 1, "chain_id": ")" + chainId + R"(", "purchase_type": "iap", "product_id": ")" + product +
            R"(", "rewards": {"items": [{"type": "resource", "resource_type": "gems", "num": 5}]}})";
        const auto definition = KW::DictSerialiser::GenericRead<Ref<Node>>(KW::DictReader(json).GetHashtable());
        node->OnInitItem(0, Dictionary{{"offer_node", definition}, {"active_offer_id", "none"}});
        return dd.GetString("price");
    };
    // The known product must put a price on the card first. Without one there would be nothing to
    // leave behind, and the check after it would pass for no reason.
    ASSERT_FALSE(show("gems_small").empty());
    EXPECT_EQ(show("no_such_product"), "");
}

TEST_F(ChainedOffers, APacksInformationFromAPlainNodeSellsNothingEvenWhileTheNodeIsOnSale) {
    using Node = ChainedOffersParams::ChainedOfferNodeDefinition;
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "ChainedOfferScreen"; }, 30)) << TopScreen();
    SettleScreens();
    const auto nodes = Screens().FindScreen("ChainedOfferScreen")->GetComponentsInChildren<ChainedNodeItem>(false);
    ASSERT_FALSE(nodes.empty());
    const Handle<ChainedNodeItem> node = nodes.front();
    const auto offers = PlayerData::GetChainedOfferData()->GetActiveOffers();
    ASSERT_FALSE(offers.empty());
    const auto& offer = *offers.front();
    // Two packs among its rewards, at the chain's current place: the node is on sale, and bought whole from its card.
    const std::string json = fmt::format(
        R"({{"index": {}, "chain_id": "{}", "purchase_type": "free", "rewards": {{"items": [{{"type": "pack", "num": 2, "id": "p"}}]}},
            "pack_data": {{"id": "p", "skin": "gold", "purchase_type": "currency", "cost": {{"gems": 250}}}}}})",
        offer.Index(), offer.GetDefinition() ? offer.GetDefinition()->m_id : std::string());
    const auto definition = KW::DictSerialiser::GenericRead<Ref<Node>>(KW::DictReader(json).GetHashtable());
    // Index, chain id and schedule id all come from the player's active offer, which is what makes
    // the node CURRENT. With another schedule id it would not be on sale.
    node->OnInitItem(0, Dictionary{{"offer_node", definition}, {"active_offer_id", offer.ScheduleId()}});
    const auto& dd = *node->GetComponent<KW::Frontend::UIDataDictionary>();
    ASSERT_TRUE(dd.GetVariable("is_pack").ToBool());
    // The node has to be on sale here, or a payload that forbids buying would prove nothing.
    ASSERT_EQ(dd.GetVariable("state").ToString(), "CURRENT");

    node->OpenPackInfoScreen();
    ASSERT_TRUE(StepUntil([] { return TopScreen() == "PackInfoScreen"; }, 20)) << TopScreen();
    const auto payload = KW::Frontend::FEFlowController::Instance()->FindFlowStateData<PackInfoStateData>();
    ASSERT_TRUE(payload);
    // The payload still knows the node it came from, yet forbids the purchase: the pack's own
    // price of 250 gems must not be offered for something that is sold only as part of the node.
    EXPECT_TRUE(payload->HasOfferNode());
    EXPECT_FALSE(payload->AllowPurchase());
}

}  // namespace
}  // namespace Tests
