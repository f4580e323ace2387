/*
 * Plays the quick match map through the client, from a node's button through the dialogs to what
 * the player owns afterwards. OpenMapAt sets the progress on the server, has the client fetch it
 * and only then opens the map, so the nodes are built from data already in place. Press and Wait
 * let each action run its course before balances, screens or the stored last played mode are read.
 * Two tests push a handwritten map over the open one, to see how its widgets cope with a node type
 * that is unknown or that changes.
 */
#include "engine/core/Json.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/config/shop/ShopParams.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/modes/LastPlayedMode.h"
#include "game/ui/modes/matchup/MatchUpScreen.h"
#include "game/ui/modes/saga/SagaMapPanel.h"
#include "game/ui/modes/saga/SagaMapWidgets.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/shell/spending/CantAffordDialogs.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/Required.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace Brim;
using namespace KW::Frontend;

class QuickMatchRoadTest : public ClientTest {
protected:
    // Settles the screens twice with five steps between, so that a screen change which begins only
    // during those steps is finished too.
    void Wait() {
        Settle();
        SettleScreens();
        Step(5);
        SettleScreens();
    }
    void Press(std::string_view object) {
        TapObject(object);
        Wait();
    }
    void SetBalances(const Dictionary& balances) { Push("setPlayerResources", ServerDocument("resources", balances)); }

    /// Opens the map with the player standing at this node.
    void OpenMapAt(int node) {
        // The document is not pushed to the client as in SetBalances; the refresh on the next line
        // fetches it. Without that, the map would open on the old progress.
        ServerDocument("quick_match", {{"completed", node}});
        Complete(Make<KW::Server::GenericServerTransactionLogic>("refreshQuickMatch", 0));
        Flow().PushFlowFsm("QuickMatch", Make<QuickMatchStateData>());
        Wait();
    }
    template <class Widget>
    static Handle<Widget> NodeWidget(int index) {
        // The index is the place in the panel's list of nodes, which the tests expect to match the
        // node's own index.
        return Screens().GetComponentOnScreen<SagaMapPanel>("QuickMatchScreen")->Nodes().at(index).As<Widget>();
    }
    void OpenMatchUp() {
        OpenMapAt(0);
        NodeWidget<SagaMapMatchNodeWidget>(0)->OnStartMatchClicked();
        Wait();
        ASSERT_EQ(TopScreen(), "MatchUpScreen");
    }

    static int ReadyNode() { return PlayerData::GetQuickMatchData()->Map()->GetFirstReadyNodeIndex(); }
    static int Balance(eResourceType type) { return PlayerData::GetResources()->GetResource(type); }
    static std::string LastPlayed() { return KW::PerPlayerPrefs::GetString(kLastPlayedKey); }
    static Value Shown(const std::string& variable) {
        return Screens().GetCurrentScreen()->GetComponent<UIDataDictionary>()->GetVariable(variable);
    }
};

TEST_F(QuickMatchRoadTest, ASecondPressDoesNotStartTheMatchAgain) {
    OpenMatchUp();
    // No settling comes between the two calls, so the second arrives while the first is still
    // under way. A single log entry shows that it was ignored.
    MatchUpScreen::Instance()->StartMatch();
    MatchUpScreen::Instance()->StartMatch();
    Settle();

    EXPECT_EQ(TakeLogged("quickmatch_start_match").size(), 1);
    EXPECT_EQ(LastPlayed(), R"({"last_played_mode":"QuickMatch","node_index":0})");
}

TEST_F(QuickMatchRoadTest, ATicketIsBoughtAndThenWinsTheMatch) {
    SetBalances({{"gems", 25}, {"arena_autowin_tickets", 0}});
    OpenMatchUp();
    // Without a ticket, Autowin only offers one. Cancel leaves the 25 gems alone, Spend takes 10
    // and leaves 15, and just the third press uses the ticket on the match.
    Press("Autowin");
    Press("Cancel");
    EXPECT_EQ(Balance(eResourceType::gems), 25);

    Press("Autowin");
    Press("Spend");
    EXPECT_EQ(Balance(eResourceType::gems), 15);
    ASSERT_EQ(Shown("autowin_state").ToString(), "Available");

    Press("Autowin");
    EXPECT_EQ(TopScreen(), "RewardsScreen");
    EXPECT_EQ(Balance(eResourceType::arena_autowin_tickets), 0);
    EXPECT_EQ(ReadyNode(), 1);
    // The record carries no node_index here, while a match that was started at node 0 stores one.
    EXPECT_EQ(LastPlayed(), R"({"last_played_mode":"QuickMatch"})");
}

TEST_F(QuickMatchRoadTest, AnAutowinThatDidNotSucceedShowsNoRewards) {
    SetBalances({{"arena_autowin_tickets", 1}});
    OpenMatchUp();
    // The request itself succeeds with status 200, and only the empty list in the body tells that
    // nothing was won. The client must therefore judge the answer and not just the status.
    m_server.Control("fail", {{"match", "autowinQuickMatch"}, {"status", 200}, {"body", "[]"}});
    Press("Autowin");

    // The busy dialog has to close on this path as well, or the player would be stuck behind it.
    EXPECT_FALSE(BusyDialog::IsVisible());
    EXPECT_EQ(TopScreen(), "MatchUpScreen");
    EXPECT_EQ(LastPlayed(), "");
}

TEST_F(QuickMatchRoadTest, AChestIsCollectedAndTheGateBehindItIsPaidFor) {
    SetBalances({{"cash", 5000}});
    // With 11 nodes completed, 0 to 10, the chest at 11 is ready and the gate at 12 still waits
    // for it. Hence the first attempt to buy does nothing.
    OpenMapAt(11);
    NodeWidget<SagaMapSectionNodeWidget>(12)->OnBuyClicked();
    Wait();
    EXPECT_EQ(TopScreen(), "QuickMatchScreen") << "The gate is not ready yet";

    NodeWidget<SagaMapRewardNodeWidget>(11)->OnCollectClicked();
    Wait();
    // The 600 from the chest are added to the 5000, and the rewards screen must name the same 600.
    EXPECT_EQ(Balance(eResourceType::cash), 5600);
    ASSERT_EQ(TopScreen(), "RewardsScreen") << "what the chest held is shown";
    const RewardsDefinition shown = Shown("rewards").To<RewardsDefinition>();
    EXPECT_EQ(shown.GetResourceTypeAmount(eResourceType::cash), 600);
    Flow().SendFlowEvent("ON_DONE");
    Wait();
    ASSERT_EQ(TopScreen(), "QuickMatchScreen");
    NodeWidget<SagaMapSectionNodeWidget>(12)->OnBuyClicked();
    Wait();
    Press("Spend");
    // Only a drop is checked, so the price of the gate can change without breaking the test.
    EXPECT_LT(Balance(eResourceType::cash), 5600);
    EXPECT_EQ(NodeWidget<SagaMapMatchNodeWidget>(13)->GetComponent<UIDataDictionary>()->GetString("state"), "ready");
}

TEST_F(QuickMatchRoadTest, ANodeOfAnUnknownTypeKeepsTheOthersInPlace) {
    OpenMapAt(0);
    Push("setQuickMatchData", ParsedJson(R"({"bucket_id": "b", "map": {"id": "odd", "nodes": [
        {"type": "portal", "index": 0, "state": "complete", "pos": [0, 0], "next": [1], "prev": []},
        {"type": "match", "index": 1, "state": "ready", "pos": [1, 0], "next": [], "prev": [0], "team_id": "hive",
         "power": 900}]}})")
                                  .AsDictionary());
    Wait();

    EXPECT_EQ(TakeErrors("Unknown node type"), 1);
    // The unknown node still gets a widget at place 0. Were it left out, the match would slide
    // from place 1 to 0, and the links between nodes, which go by index, would point at the wrong
    // ones.
    EXPECT_TRUE(NodeWidget<SagaMapTaskNodeWidget>(0));
    EXPECT_EQ(NodeWidget<SagaMapMatchNodeWidget>(1)->Node()->m_power, 900);
}

TEST_F(QuickMatchRoadTest, ANodeThatChangesItsTypeKeepsItsWidgetAndTheRestRefresh) {
    OpenMapAt(0);
    const auto push = [&](std::string_view first, std::string_view second) {
        // In a fmt pattern a doubled brace yields a single one, so just the two {} are filled.
        // Index, position and links stay the same in both pushes, which makes them describe the
        // same two nodes.
        Push("setQuickMatchData", ParsedJson(fmt::format(R"({{"bucket_id": "b", "map": {{"id": "odd", "nodes": [
            {{"index": 0, "pos": [0, 0], "next": [1], "prev": [], {}}},
            {{"index": 1, "pos": [1, 0], "next": [], "prev": [0], {}}}]}}}})",
                                                         first, second))
                                      .AsDictionary());
        Wait();
    };
    push(R"("type": "match", "state": "ready", "team_id": "hive", "power": 900)",
         R"("type": "reward", "state": "inactive")");
    push(R"("type": "reward", "state": "complete")", R"("type": "reward", "state": "ready")");

    // The second push gives node 0 no power, so 900 shows that the match widget kept its earlier
    // node. Node 1 comes after it and still turns from inactive to ready, so the mismatch does not
    // cut the refresh short.
    EXPECT_EQ(NodeWidget<SagaMapMatchNodeWidget>(0)->Node()->m_power, 900);
    EXPECT_EQ(NodeWidget<SagaMapRewardNodeWidget>(1)->GetComponent<UIDataDictionary>()->GetString("state"), "ready");
}

TEST_F(QuickMatchRoadTest, AShortageIsExplainedAndNothingIsSpent) {
    SetBalances({{"gems", 3}});
    OpenMapAt(0);
    ResourceCollection cost;
    cost.SetResource(eResourceType::cash, 1);
    cost.SetResource(eResourceType::gems, 10);
    // Shared with the callback, because a dialog may keep that and call it after ask has returned.
    const auto answers = std::make_shared<std::vector<bool>>();
    const auto ask = [&] {
        GameManager::CanAffordFlow("", "TEXT_CannotAffordAutowinTicket", cost,
                                   {Manager(), [answers](bool go) { answers->push_back(go); }});
        Wait();
    };

    ask();
    ASSERT_EQ(TopScreen(), "CantAffordGotoShopDialog");
    EXPECT_EQ(Shown("resource_type").ToString(), "gems");
    // The cost is 10 gems and the player has 3, so 7 are missing; the dialog names the shortage
    // and not the full price.
    EXPECT_EQ(Shown("required_amount").ToInt(), 7);
    const auto recommended = Shown("item").AsRef<ShopParams::ItemDefinition>();
    for (const auto& item : ShopParams::Instance()->m_items) {
        const int gems = item->m_rewards.GetResourceTypeAmount(eResourceType::gems);
        // No item that covers the missing 7 may give fewer gems than the recommended one, so the
        // player is not sent to a larger pack than needed.
        EXPECT_TRUE(gems < 7 || gems >= recommended->m_rewards.GetResourceTypeAmount(eResourceType::gems));
    }
    // The shop dialog gives its answer, a no, while it is still open; the message dialog below
    // waits until it is dismissed.
    EXPECT_EQ(*answers, std::vector{false});
    EXPECT_FALSE(QuickNav::Instance()->IsButtonEnabled()) << "The shortage is dismissed before the player jumps away";
    PressBack();
    ASSERT_EQ(TopScreen(), "QuickMatchScreen");
    EXPECT_TRUE(QuickNav::Instance()->IsButtonEnabled());

    // With purchases switched off, the same shortage leads to a plain message instead of the shop.
    ShopParams::Instance()->m_enableIAPs = false;
    ask();
    ASSERT_EQ(TopScreen(), "MessageDialog");
    EXPECT_EQ(answers->size(), 1) << "This one answers when it is dismissed";
    PressBack();
    EXPECT_EQ(*answers, (std::vector{false, false}));
}

}  // namespace
}  // namespace Tests
