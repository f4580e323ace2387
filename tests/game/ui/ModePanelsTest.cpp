/*
 * Drives the mode select panels without their screen: each test builds a panel from XML beside a
 * set of variables, feeds player data in as server commands, calls the panel's activation or init
 * by hand, and reads the variables back. The variables start with values that the panel is
 * expected to replace or to leave, so those starting values are part of each check. Data has to be
 * in place before the activation, since that is when the panels are expected to pick it up.
 */
#include "engine/core/Json.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/server/ServerTransactionController.h"
#include "game/ui/shell/modeselect/ModePanels.h"
#include "game/ui/shell/modeselect/ProgramPanels.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace Brim;
using KW::Frontend::UIDataDictionary;

using ModePanelsTest = ClientTest;

// The empty state and the rank of -1 are what the XML sets, so any real answer has to come from
// the panel. No league is sent here; the player gets the one that a new account starts with.
TEST_F(ModePanelsTest, ANewPlayerHasAPlaceInTheLeague) {
    const auto panel = InstantiateXml("<Object><ModeSelectLeaguePanel/><Variables state='' rank='-1'/></Object>");
    panel->GetComponent<ModeSelectLeaguePanel>()->OnScreenActivated();

    EXPECT_EQ(panel->GetComponent<UIDataDictionary>()->GetString("state"), "ACTIVE");
    EXPECT_GE(panel->GetComponent<UIDataDictionary>()->GetInt("rank"), 0);
}

// Twelve hours before its end a running league reads as finishing soon.
TEST_F(ModePanelsTest, TheLeaguePanelWarnsInTheLastTwelveHours) {
    const auto panel = InstantiateXml(
        "<Object><ModeSelectLeaguePanel/><Variables state='' is_finishing_soon='false' rank='-1'/></Object>");
    // Twelve hours are 43200 s, and the first two cases lie ten seconds to either side, which
    // leaves room for time that passes while the test runs. Going from true to false and back to
    // true on one panel shows that the flag is cleared as well as set.
    for (const auto& [secondsLeft, soon] : {std::pair{43190.0, true}, {43210.0, false}, {60.0, true}}) {
        // The player's own id stands in the scores, and the rank of 3 is given both there and for
        // the entrant, so the two sources agree.
        const Dictionary league{
            {"season_data",
             Dictionary{{"season", 7}, {"finish_ts", KW::SyncedTime::GetCurrentTimeInSeconds() + secondsLeft}}},
            {"tier_data", Dictionary{{"tier", 1}, {"num_tiers", 5}}},
            {"entrant", Dictionary{{"rank", 3}, {"score", 0}}},
            {"scores", List{Dictionary{{"entrant_id", Player()->PlayerId()}, {"n", "Coach"}, {"rank", 3}}}},
            {"opponents", List()}};
        KW::Server::ServerTransactionController::Instance()->ProcessClientCommand("setTieredLeague",
                                                                                  Json::Write(league), nullptr);
        // The panel is activated again for each case and must read the new league each time, not
        // keep what it showed before.
        panel->GetComponent<ModeSelectLeaguePanel>()->OnScreenActivated();

        const UIDataDictionary& dd = *panel->GetComponent<UIDataDictionary>();
        EXPECT_EQ(dd.GetString("state"), "ACTIVE") << secondsLeft;
        EXPECT_EQ(dd.GetBool("is_finishing_soon"), soon) << secondsLeft;
        EXPECT_EQ(dd.GetInt("rank"), 3) << secondsLeft;
    }
    panel->GetComponent<ModeSelectLeaguePanel>()->OnScreenDisabled();
}

// A season past its end waits for the server's tally: the panel says so, and shows no place nor end time of it.
TEST_F(ModePanelsTest, TheLeaguePanelOfASeasonBeingTalliedShowsNoPlace) {
    // The season ended 60 s ago, yet the data still carries a rank of 3, which the panel has to
    // hold back.
    const Dictionary league{
        {"season_data", Dictionary{{"season", 7}, {"finish_ts", KW::SyncedTime::GetCurrentTimeInSeconds() - 60}}},
        {"tier_data", Dictionary{{"tier", 1}, {"num_tiers", 5}}},
        {"entrant", Dictionary{{"rank", 3}, {"score", 0}}},
        {"scores", List{Dictionary{{"entrant_id", Player()->PlayerId()}, {"n", "Coach"}, {"rank", 3}}}},
        {"opponents", List()}};
    KW::Server::ServerTransactionController::Instance()->ProcessClientCommand("setTieredLeague", Json::Write(league),
                                                                              nullptr);
    // The finishing flag starts as true, so reading false later proves that the panel wrote it.
    // Rank and end time start at the values that mean nothing is shown.
    const auto panel = InstantiateXml(
        "<Object><ModeSelectLeaguePanel/><Variables state='' is_finishing_soon='true' rank='-1' league_ts='0'/>"
        "</Object>");
    panel->GetComponent<ModeSelectLeaguePanel>()->OnScreenActivated();

    const UIDataDictionary& dd = *panel->GetComponent<UIDataDictionary>();
    EXPECT_EQ(dd.GetString("state"), "PROCESSING");
    EXPECT_FALSE(dd.GetBool("is_finishing_soon"));
    EXPECT_EQ(dd.GetInt("rank"), -1);
    EXPECT_EQ(dd.GetInt("league_ts"), 0);
    panel->GetComponent<ModeSelectLeaguePanel>()->OnScreenDisabled();
}

// A finished season's rewards waiting in the mailbox turn the campaign panel to them, with no wait for fuel.
TEST_F(ModePanelsTest, TheCampaignPanelPointsAtWaitingRewardsOverFuel) {
    // The fuel time starts at -1, which stands for no wait; any time that the panel fills in is
    // zero or more.
    const std::string xml =
        "<Object><ModeSelectCampaignPanel/><Variables state='' has_rewards='false' next_fuel_ts='-1'/></Object>";
    const auto before = InstantiateXml(xml);
    before->GetComponent<ModeSelectCampaignPanel>()->OnScreenActivated();
    EXPECT_EQ(before->GetComponent<UIDataDictionary>()->GetString("state"), "Play");
    // Without the mail the panel does show a fuel time, so the -1 at the end is the work of the
    // waiting rewards.
    EXPECT_GE(before->GetComponent<UIDataDictionary>()->GetDouble("next_fuel_ts"), 0);

    // The mail lies in the inbox with its rewards unclaimed, and its tag names the campaign
    // rewards.
    const Dictionary mail{{"tag", "campaign_rewards:arena_1"},
                          {"locations", List{"inbox"}},
                          {"rewards", Dictionary{{"items", List{Dictionary{{"type", "cash"}, {"num", 100}}}}}}};
    KW::Server::ServerTransactionController::Instance()->ProcessClientCommand(
        "SetMail", Json::Write(Dictionary{{"mail", List{mail}}}), nullptr);
    // A second panel is built from the same XML, so nothing that the first one wrote can carry
    // over into the checks.
    const auto after = InstantiateXml(xml);
    after->GetComponent<ModeSelectCampaignPanel>()->OnScreenActivated();
    const UIDataDictionary& dd = *after->GetComponent<UIDataDictionary>();
    EXPECT_TRUE(dd.GetBool("has_rewards"));
    EXPECT_EQ(dd.GetString("state"), "Finished");
    EXPECT_EQ(dd.GetDouble("next_fuel_ts"), -1);
}

// The panel has room for ten chest marks; past them it counts the chests left over.
TEST_F(ModePanelsTest, TheQuickMatchPanelMarksAtMostTenChests) {
    struct Case {
        int total, collected;
        std::vector<bool> marks;
        bool overflow;
        int overflowCount;
    };
    const std::vector<bool> ten(10, true);
    // There is one mark for each chest up to ten, with the collected ones first. The count is the
    // total less ten, whatever was collected: 15 gives 5, 10 gives 0, and 3 gives -7, as it is not
    // cut off at zero. The flag also looks at what was collected: 12 of 15 sets it, 5 of 15 does
    // not, though both have a count of 5.
    const Case cases[] = {
        {15, 12, ten, true, 5},  {15, 5, {true, true, true, true, true, false, false, false, false, false}, false, 5},
        {10, 10, ten, false, 0}, {3, 1, {true, false, false}, false, -7},
        {0, 0, {}, false, -10},
    };
    const auto panel = InstantiateXml(
        "<Object><ModeSelectQuickMatchPanel/><Variables collected_rewards_list='' is_rewards_overflow='false'"
        " num_overfow_rewards='0' num_rewards_total='0' num_rewards_collected='0'/></Object>");
    // One panel serves all the cases, and the later ones have fewer chests, so marks left over
    // from an earlier case would show up.
    for (const Case& c : cases) {
        // The map opens with a match node that is complete but is no chest: 15 chests make 16
        // nodes, and the totals must still say 15. Having it first also lets every chest be added
        // with a leading comma.
        std::string nodes = R"({"type": "match", "state": "complete"})";
        // Chests past the collected ones carry no state at all, which has to count as not
        // collected.
        for (int i = 0; i < c.total; ++i)
            nodes += i < c.collected ? R"(, {"type": "reward", "state": "complete"})" : R"(, {"type": "reward"})";
        KW::Server::ServerTransactionController::Instance()->ProcessClientCommand(
            "setQuickMatchData", R"({"map": {"id": "test", "nodes": [)" + nodes + "]}}", nullptr);
        panel->GetComponent<ModeSelectQuickMatchPanel>()->OnScreenActivated();

        const UIDataDictionary& dd = *panel->GetComponent<UIDataDictionary>();
        // Names the case in the message of any check that fails below it.
        SCOPED_TRACE(testing::Message() << c.collected << " of " << c.total);
        EXPECT_EQ(dd.GetInt("num_rewards_total"), c.total);
        EXPECT_EQ(dd.GetInt("num_rewards_collected"), c.collected);
        EXPECT_EQ(dd.GetVariable("collected_rewards_list").To<std::vector<bool>>(), c.marks);
        EXPECT_EQ(dd.GetBool("is_rewards_overflow"), c.overflow);
        EXPECT_EQ(dd.GetInt("num_overfow_rewards"), c.overflowCount);
    }
    panel->GetComponent<ModeSelectQuickMatchPanel>()->OnScreenDisabled();
}

// Only the start of the text is compared, because the points needed for the first reward come from
// the game data.
TEST_F(ModePanelsTest, AProgramWithoutPointsCountsTowardsItsFirstReward) {
    const auto panel =
        InstantiateXml("<Object><ModeSelectProgramPanel/><Variables program_progress_string=''/></Object>");
    panel->GetComponent<ModeSelectProgramPanel>()->InitAsPrimarySeasonalProgram();

    EXPECT_THAT(panel->GetComponent<UIDataDictionary>()->GetString("program_progress_string"),
                testing::StartsWith("0/"));
}

}  // namespace
}  // namespace Tests
