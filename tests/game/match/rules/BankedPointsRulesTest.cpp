/*
 * Plays a pvp match in which the points of a drive stay unbanked until a score banks them or a
 * turnover wipes them. The fixture starts the staged match, and the tests move it on with RunTo,
 * Next and ThrowAway. They then compare the match's counters with the events in its PointHistory.
 */
#include "game/match/flow/AsyncOpponent.h"
#include "game/match/rules/PointHistory.h"
#include "tests/game/match/rules/StagedMatchTest.h"

namespace Tests {
namespace {

using namespace Brim;
using enum ePlayState;

class BankedPointsRules : public StagedMatchTest {
protected:
    BankedPointsRules() {
        MatchSetup().GameScriptId = "pvp";
        StartStagedMatch();
    }

    static int Sum(const std::vector<PointHistory::Event>& events) {
        int sum = 0;
        for (const auto& event : events) sum += event.m_points;
        return sum;
    }
};

TEST_F(BankedPointsRules, AScoreBanksTheDriveAndATurnoverWipesIt) {
    const int start = Match().ScrimmageYards();
    RunTo(start + 15.0f);
    EXPECT_EQ(Match().UnbankedPlayerPoints(), Match().YardsImprovement() + 5);
    EXPECT_EQ(Match().PlayerScore(), 0);
    Next();
    RunTo(53);
    // The run counts up to the goal line at 50, not to 53. A start at -25 would give 75 + 5 + 40 =
    // 120.
    const int banked = 50 - start + 5 + 40;
    EXPECT_EQ(Match().PlayerScore(), banked);
    EXPECT_EQ(Next(), Prep);
    EXPECT_EQ(Match().ScrimmageYards(), start);

    RunTo(start + 5.0f);
    Next();
    InterceptAndReturnTo(0);
    EXPECT_EQ(Match().UnbankedPlayerPoints(), 0);
    Next();

    RunTo(start + 5.0f);
    Next();
    Match().State().Down = Game::LAST_DOWN;
    ThrowAway();
    EXPECT_EQ(Match().UnbankedPlayerPoints(), 0);
    EXPECT_EQ(Match().PlayerScore(), banked);
    // Wipes enter the ledger as negative events, so the sum over the three drives comes back to
    // what was banked.
    EXPECT_EQ(Sum(Match().PointHistory().PlayerEvents()), banked);
    EXPECT_EQ(Match().PointHistory().PlayerEvents().back().m_driveIndex, 3);
}

TEST_F(BankedPointsRules, TheOpponentPlaysUntilTheWhistleAndWhatIsLeftIsBanked) {
    RunTo(Match().ScrimmageYards() + 5.0f);
    const int gain = Match().YardsImprovement();
    ASSERT_TRUE(StepUntil([] { return !Match().IsAsyncOpponentPlaying; }, 150));
    EXPECT_EQ(Match().TimeRemaining(), 0);
    EXPECT_EQ(Next(), EndOfGame);

    PointHistory& ledger = Match().PointHistory();
    EXPECT_GT(ledger.OpponentEvents().size(), 5u);
    EXPECT_EQ(Score(), std::pair(gain, Sum(ledger.OpponentEvents())));
    EXPECT_EQ(Match().UnbankedOpponentPoints(), 0);
    // More than either ledger holds, so that no unseen event holds the submission back.
    ledger.PlayerEventsSeen = ledger.OpponentEventsSeen = 1000;
    EXPECT_TRUE(StepUntil([] { return Match().HasSubmittedResults; }));
}

}  // namespace
}  // namespace Tests
