/*
 * Checks the rules that read a campaign's state from its weekly fixtures: whether the player may
 * play now, his running streaks and who wins the final. A case writes its weeks as JSON text,
 * Season() sends them through the setCampaignData command, and the functions under test read the
 * campaign data that results.
 */
#include "game/playerdata/PlayerData.h"
#include "game/ui/modes/campaign/CampaignSeason.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {
namespace {

using namespace Brim;
using CampaignSeason::eMatchState;

class CampaignSeasonTest : public ModelTest {
protected:
    /// The player's club is 3; `weeks` maps a week to its fixtures, as the server sends them. Weeks left out keep the
    /// season that the server sent at login.
    static const PlayerCampaignData& Season(int weeksPlayed, const std::string& weeks = "") {
        // The weeks are spliced in as further keys of the same object, so they must be bare key
        // and value pairs without outer braces. Without weeks the comma is left out too, which
        // keeps the JSON valid.
        Command("setCampaignData", fmt::format(R"({{"arena": "first_season", "player_team": 3, "weeks_played": {}{}}})",
                                               weeksPlayed, weeks.empty() ? "" : ", " + weeks));
        return *PlayerData::GetCampaignData();
    }
};

TEST_F(CampaignSeasonTest, PlayDependsOnTheWeekTheFixtureAndTheFuel) {
    struct Case {
        int week;
        std::string weeks;
        int fuel;
        bool canBuyFuel;
        bool hasMail;
        eMatchState expected;
    };
    const std::string withGame = R"("week_5": [[3, 4]], "week_20": [[3, 9]])";
    // In week 18 without a game for club 3, the fixture [3, 2] in week 19 still makes it a bye,
    // while [1, 2] there leads to SIM_PLAYOFFS. A bye also outranks an empty tank: week 5 with
    // fuel 0 gives BYE_WEEK.
    const std::vector<Case> cases = {
        {5, withGame, 1, true, false, eMatchState::HAS_MATCH},
        {5, withGame, 0, true, false, eMatchState::NO_FUEL},
        {5, withGame, 0, false, false, eMatchState::NO_FUEL_PURCHASE_DISABLED},
        {5, R"("week_5": [[1, 2]])", 0, true, false, eMatchState::BYE_WEEK},
        {18, R"("week_18": [[1, 2]], "week_19": [[3, 2]])", 1, true, false, eMatchState::BYE_WEEK},
        {18, R"("week_18": [[1, 2]], "week_19": [[1, 2]])", 1, true, false, eMatchState::SIM_PLAYOFFS},
        {20, R"("week_20": [[1, 2]])", 1, true, false, eMatchState::SIM_PLAYOFFS},
        {22, "", 1, true, false, eMatchState::SEASON_FINISHED},
        {22, "", 1, true, true, eMatchState::SEASON_FINISHED_REWARDS},
    };
    for (const Case& c : cases) {
        const PlayerCampaignData& season = Season(c.week, c.weeks.empty() ? R"("week_5": [])" : c.weeks);
        EXPECT_EQ(CampaignSeason::MatchState(season, c.fuel, c.canBuyFuel, c.hasMail), c.expected)
            << "week " << c.week << " " << c.weeks << " fuel " << c.fuel;
    }
}

TEST_F(CampaignSeasonTest, AStreakRunsBackFromTheLastResultPastWeeksOff) {
    struct Case {
        std::string weeks;  // Most recent last; the player's club is 3.
        int wins;
        int losses;
    };
    // A result is two clubs and then their scores in the same order, so [1, 3, 0, 7] is a win for
    // club 3. The 3-3 draw in the third case leaves both streaks at 0. In the last case week 2 is
    // skipped, and the losses of weeks 3 and 1 make 2.
    const std::vector<Case> cases = {
        {R"("week_0": [[3, 1, 7, 0]], "week_1": [[3, 1, 7, 0]], "week_2": [[1, 3, 7, 0]], "week_3": [])", 0, 1},
        {R"("week_0": [[3, 1, 7, 0]], "week_1": [[3, 1, 0, 7]], "week_2": [[3, 1, 7, 0]], "week_3": [[1, 3, 0, 7]])", 2,
         0},
        {R"("week_0": [[3, 1, 7, 0]], "week_1": [[3, 1, 7, 0]], "week_2": [[1, 2, 3, 0]], "week_3": [[1, 3, 3, 3]])", 0,
         0},
        {R"("week_0": [[3, 1, 7, 0]], "week_1": [[1, 3, 9, 0]], "week_2": [[1, 2, 3, 0]], "week_3": [[1, 3, 9, 0]])", 0,
         2},
    };
    for (const Case& c : cases) {
        const CampaignSeason::Streaks streaks = CampaignSeason::CurrentStreaks(Season(4, c.weeks));
        EXPECT_EQ(streaks.Wins, c.wins) << c.weeks;
        EXPECT_EQ(streaks.Losses, c.losses) << c.weeks;
    }
}

TEST_F(CampaignSeasonTest, ALevelFinalGoesToTheAwayClub) {
    EXPECT_EQ(CampaignSeason::CrownmatchWinner(Season(22, R"("week_21": [[3, 9, 21, 14]])")), 3);
    // At 14-14 the second club of the pair, 9, is the winner.
    EXPECT_EQ(CampaignSeason::CrownmatchWinner(Season(22, R"("week_21": [[3, 9, 14, 14]])")), 9);
}

}  // namespace
}  // namespace Tests
