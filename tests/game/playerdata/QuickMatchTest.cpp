/*
 * Walks the quick match saga from the first opponent to the change of map. Tests either write
 * progress into the server's document and log in again, or send a small map of their own through
 * SetNodes. They then complete the logics that the map creates and check the ready node, the
 * balance and the state.
 */
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using MatchNode = SagaMapData::MatchNode;
using RewardNode = SagaMapData::RewardNode;
using SectionNode = SagaMapData::SectionNode;
using eState = PlayerQuickMatchData::eQuickMatchState;

class QuickMatch : public ModelTest {
protected:
    // Fetches the map on every call, because a log-in or a finished map puts another in its place.
    static Ref<QuickMatchSagaMapData> Map() { return PlayerData::GetQuickMatchData()->Map(); }
    static auto State() { return PlayerData::GetQuickMatchData()->GetState(); }
    static int Cash() { return PlayerData::GetResources()->GetResource(eResourceType::cash); }
    // Takes the node objects separated by commas, without the surrounding brackets; an empty
    // string makes a map without nodes.
    static void SetNodes(const std::string& nodes) {
        Command("setQuickMatchData", R"({"map": {"id": "test", "nodes": [)" + nodes + "]}}");
    }

    /// Puts the player at the first node of this kind from `index` on.
    template <class Kind>
    Ref<Kind> StandAt(int index = 0) {
        while (!Map()->Nodes().at(index).Is<Kind>()) ++index;
        // The index serves as the count of finished nodes: with 3, nodes 0 to 2 are done and node
        // 3 is next. If no node of the kind follows, at() throws in the search above. The log-in
        // is what brings the changed document to the client.
        ServerDocument("quick_match", {{"completed", index}});
        LogInAgain();
        return Map()->Nodes().at(index).As<Kind>();
    }
};

TEST_F(QuickMatch, TheMapsRiseFromAnOpponentThatANewTeamOutmatches) {
    EXPECT_TRUE(Map()->Nodes().at(0).As<MatchNode>()->CanAutoWin());
    // Both values live outside the loop over the maps, so the first match and chest of a map must
    // also beat the last ones of the map before.
    int power = 0;
    int cash = 0;
    for (int finished = 0; finished < 3; ++finished) {
        ServerDocument("quick_match", {{"maps_finished", finished}});
        LogInAgain();
        EXPECT_GE(Map()->Nodes().size(), 20u);
        EXPECT_TRUE(Map()->IsMatchNodeActive());
        for (const auto& node : Map()->Nodes()) {
            // std::exchange hands back the previous power and stores this one, so each match is
            // compared with the one before it.
            if (const auto match = node.As<MatchNode>())
                EXPECT_GT(match->m_power, std::exchange(power, match->m_power));
            const auto chest = node.As<RewardNode>();
            if (!chest) continue;
            const int amount = chest->m_rewardsDefinition.GetResourceTypeAmount(eResourceType::cash);
            EXPECT_GT(amount, std::exchange(cash, amount));
            for (const auto& item : chest->m_rewardsDefinition.m_items)
                EXPECT_TRUE(item.m_id.empty() || BrimPlayerDefinitionLibrary::Instance()->GetDefinition(item.m_id))
                    << item.m_id;
        }
    }
}

TEST_F(QuickMatch, AChestPaysOnceAndStaysCollected) {
    const auto chest = StandAt<RewardNode>();
    EXPECT_EQ(State(), eState::HasRewards);
    // Worked out before collecting, since the next reward is a different one afterwards.
    const int expected = Cash() + Map()->GetNextReward().GetResourceTypeAmount(eResourceType::cash);

    Complete(Map()->CreateCollectRewardNodeLogic(*chest));
    // The second attempt uses the same chest and must fail without paying again, which the balance
    // after the log-in confirms.
    EXPECT_FALSE(Complete(Map()->CreateCollectRewardNodeLogic(*chest)));
    EXPECT_EQ(TakeFailedTransactions().size(), 1u);

    LogInAgain();
    EXPECT_EQ(Cash(), expected);
    EXPECT_EQ(Map()->GetFirstReadyNodeIndex(), chest->m_index + 1);
}

TEST_F(QuickMatch, ASectionOpensOnlyForItsPrice) {
    const auto section = StandAt<SectionNode>();
    const int price = section->m_cost.GetResourceAmount(eResourceType::cash);
    // One short of the price: the purchase may run, but the section must stay closed. With the
    // exact price, CanProgress is true even before buying, and the balance ends at 0.
    SetBalances({{"cash", price - 1}});
    Complete(Map()->CreateBuyCostNodeLogic(*section));
    EXPECT_FALSE(Map()->CanProgress());

    SetBalances({{"cash", price}});
    EXPECT_TRUE(Map()->CanProgress());
    Complete(Map()->CreateBuyCostNodeLogic(*section));
    EXPECT_EQ(Cash(), 0);
    EXPECT_TRUE(Map()->IsMatchNodeActive());
}

TEST_F(QuickMatch, AFinishedMapGivesWayToTheNextByItself) {
    // The search starts at the last index, so this also requires the map to end with a chest.
    const auto last = StandAt<RewardNode>(static_cast<int>(Map()->Nodes().size()) - 1);
    const std::string first = Map()->Id();
    Complete(Map()->CreateCollectRewardNodeLogic(*last));
    EXPECT_EQ(State(), eState::Complete);

    // The test sends nothing more: stepping alone takes the state from Complete to Updating and
    // then to a map with another id, which starts at node 0.
    ASSERT_TRUE(StepUntil([] { return State() == eState::Updating; }));
    ASSERT_TRUE(StepUntil([&] { return Map()->Id() != first; }));
    EXPECT_EQ(State(), eState::InProgress);
    EXPECT_EQ(Map()->GetFirstReadyNodeIndex(), 0);
}

TEST_F(QuickMatch, MatchesKnowTheirSectionsAndAReadyChestComesFirst) {
    SetNodes(R"({"type": "section", "state": "complete"}, {"type": "section", "set_lineup": false},
                {"type": "match", "state": "ready"}, {"type": "section"}, {"type": "reward", "state": "ready"})");
    const auto& nodes = Map()->Nodes();

    // The chest at 4 is chosen although the match at 2 is ready as well and comes earlier.
    EXPECT_EQ(Map()->GetFirstReadyNodeIndex(), 4);
    EXPECT_EQ(nodes[2].As<MatchNode>()->SectionNode, nodes[1]);
    // The nearest section before the match is node 1, but it has set_lineup false, so the team
    // section is looked for further back and found at node 0.
    EXPECT_EQ(nodes[2].As<MatchNode>()->TeamSectionNode, nodes[0]);
    EXPECT_EQ(Map()->GetActiveTeamSectionNode(), nodes[0]);
}

TEST_F(QuickMatch, AnUnknownNodeKeepsItsPlaceAndAnEmptyMapAnswersSafely) {
    // The unknown node is reported once but still takes index 0, so the match keeps index 1. Its
    // "ready" state does not let the player progress.
    SetNodes(R"({"type": "portal", "state": "ready"}, {"type": "match"})");
    EXPECT_EQ(TakeErrors("Unknown node type portal"), 1);
    EXPECT_TRUE(Map()->Nodes().at(1).Is<MatchNode>());
    EXPECT_FALSE(Map()->CanProgress());

    // Without nodes the state is still InProgress, no match is active and the next reward has no
    // items.
    SetNodes("");
    EXPECT_EQ(State(), eState::InProgress);
    EXPECT_FALSE(Map()->IsMatchNodeActive());
    EXPECT_TRUE(Map()->GetNextReward().m_items.empty());
}

}  // namespace
}  // namespace Tests
