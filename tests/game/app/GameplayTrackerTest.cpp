/*
 * Feeds the analytics tracker a match made by hand and checks the events that come out of the log.
 * The fixture builds a disabled Game and starts tracking, then each test changes match state or
 * calls a logging method directly, and reads the result back with TakeLogged under the event's
 * name. Since the fixture's start is itself logged, the first test finds a join and a start
 * without asking for them.
 */
#include "game/app/analytics/match/GameplayTracker.h"

#include "game/app/analytics/match/StadiumAnalytics.h"
#include "game/match/flow/Game.h"
#include "game/match/rules/MatchStats.h"
#include "game/match/rules/PointHistory.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "tests/support/client/MatchTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

/// A match that only announces the states that the test gives it.
class GameplayTrackerTest : public MatchTest {
protected:
    GameplayTrackerTest() {
        InstantiateXml(R"(<Object>
                            <Game enabled="false" friendlyPlayerParent="." opponentPlayerParent="."/>
                          </Object>)");
        Tracker().OnMatchStart(MatchSetup());
    }

    static GameplayTracker& Tracker() { return *GameplayTracker::Instance(); }
    // Quarter and clock are written before the event is raised, so a listener that reads the match
    // state finds the values belonging to the announced state.
    static void Announce(ePlayState state, int quarter, float timeRemaining) {
        Match().State().Quarter = quarter;
        Match().State().SetTimeRemaining(timeRemaining);
        Match().m_onPlayStateChangedPreFinish.Raise(ePlayState::None, state);
    }
    // Logs a completion and returns the first such event; at(0) fails the test if nothing was
    // logged.
    Dictionary Completed() {
        Tracker().LogMatchCompleted(MatchSetup(), *Make<MatchStats>());
        return TakeLogged("match_completed").at(0);
    }
};

TEST_F(GameplayTrackerTest, ReportsAMatchFromJoiningToTheEnd) {
    EXPECT_EQ(TakeLogged("match_join").size(), 1u);
    EXPECT_EQ(TakeLogged("match_start").at(0).At("match_id").AsText(), "standard:rookie:0");

    MatchSetup().SendPointHistoryLog = true;
    Match().PointHistory().AddBankEvent(false, "TouchdownBank", 6, {}, 12, 40);
    EXPECT_EQ(Completed().At("opponent_id").AsText(), "anvils");
    EXPECT_NE(TakeLogged("ingame_point_history").at(0).At("point_history").AsText().find(",Touchdown,12.0,"),
              std::string::npos);

    Tracker().OnMatchEnd(MatchSetup());
    Match().ForfeitType = Game::eForfeitType::Manual;
    Tracker().OnMatchEnd(MatchSetup());
    const auto ends = TakeLogged("match_end");
    EXPECT_EQ(ends.at(0).At("reason_for_end").AsText(), "Draw");
    EXPECT_EQ(ends.at(1).At("reason_for_end").AsText(), "Forfeit");
}

TEST_F(GameplayTrackerTest, APossessionSpansQuartersButNotHalves) {
    Tracker().OnMatchStart(MatchSetup());
    // Quarters count from 0, so 0 and 1 make up the first half and one possession, while 2 opens
    // another: two in all. Each runs from 60 to 0, which gives 180 seconds.
    for (int quarter : {0, 1, 2}) {
        Announce(ePlayState::Prep, quarter, 60);
        Announce(ePlayState::EndOfQuarter, quarter, 0);
    }
    Announce(ePlayState::SimulationOpponentPossession, 3, 60);
    Announce(ePlayState::SimulationTouchdown, 3, 20.2f);

    const Dictionary event = Completed();
    EXPECT_EQ(event.At("num_player_possessions").ToInt(), 2);
    EXPECT_EQ(event.At("player_game_time").ToInt(), 180);
    // Quarter 3 is reported under q4, and the 20.2 seconds left are expected as the whole number
    // 21, not 20.
    EXPECT_EQ(event.At("q4_opponent_touchdown_times"), Value(List{21}));
}

TEST_F(GameplayTrackerTest, AStadiumMatchReportsItsPlaysOnce) {
    StadiumAnalytics& stadiums = *StadiumAnalytics::Instance();
    for (int play : {1, 2, 2}) stadiums.LogPlayScore(play, 0, 0, "tackle", 0);
    stadiums.LogStadiumMatchCompleted({});
    StadiumAnalyticsIntegration::OnStadiumMatchCompleted(MatchSetup(), true, 7, 0);
    // The second completion has no plays logged since the first, so its event must lack the
    // drop-off field and not repeat play 2.
    stadiums.LogStadiumMatchCompleted({});

    const auto events = TakeLogged("stadium_match_completed");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].At("player_drop_off_play").ToInt(), 2);
    EXPECT_EQ(events[0].At("crate_rewarded").AsText(), "none");
    EXPECT_FALSE(events[1].Has("player_drop_off_play"));
}

TEST_F(GameplayTrackerTest, AStadiumReportsWhatWasSpentAndHowLongItTook) {
    const struct {
        float seconds;
        float minutes;
        // The same seconds feed both events: 90 is 1.5 minutes for the speed-up and 0.025 hours
        // for the stadium.
        float hours;
    } cases[] = {{90, 1.5f, 0.025f}, {0, 0, 0}, {7200, 120, 2}};
    for (const auto& c : cases) {
        StadiumAnalyticsIntegration::OnCrateSpeedUp("sandlot_gold", 30, c.seconds);
        StadiumAnalyticsIntegration::OnStadiumCompleted("sandlot", 12, c.seconds, 900);
        EXPECT_FLOAT_EQ(TakeLogged("stadium_crate_speed_up").at(0).At("time_remaining_minutes").ToFloat(), c.minutes);
        EXPECT_FLOAT_EQ(TakeLogged("stadium_completed").at(0).At("time_to_complete_hours").ToFloat(), c.hours);
    }
}

}  // namespace
}  // namespace Tests
