/*
 * Takes the match through the default rules of downs, kicks, tries, turnovers, quarters and
 * overtime, and checks the state, score and line that follow. Most tests place a situation with
 * SetDown, end the play with RunTo, Kick or ThrowAway, and let Next or Choose move the match to
 * its following state. Yards run from -50 at the player's own goal line to 50 at the opponent's,
 * and downs and quarters count from 0. The opponent's drives are simulated, so tests that meet one
 * either wait for a state or allow for chance.
 */
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/players/Player.h"
#include "game/match/rules/MatchStats.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/plays/OffensivePlay.h"
#include "tests/game/match/rules/StagedMatchTest.h"

namespace Tests {
namespace {

using namespace Brim;
using enum ePlayState;
using eUiChoice = Game::eUiChoice;
using std::pair;

class DefaultRules : public StagedMatchTest {
protected:
    DefaultRules() {
        // The opponent's drives are rolled down by down, so that every outcome comes up.
        MatchSetup().GameplayConfig->m_simulationSettings.m_useDefenceTest = false;
        StartStagedMatch();
    }

    static void RunOutClock() { Match().State().SetTimeRemaining(0); }
    static const MatchStats& Stats() { return *Match().GetComponent<MatchStats>(); }

    // SetDown also puts the score back, so each call starts from 0 to 0. The run ends 3 yards
    // beyond the goal line.
    void ScoreTouchdown() {
        SetDown({.scrimmage = 40, .target = 50});
        RunTo(53);
        ASSERT_EQ(State(), Touchdown);
        ASSERT_EQ(Next(), ConversionChoice);
    }

    // Quarter 3 is the fourth. The stop at 3 yards leaves the score level at 10 when the clock is
    // out, which is what leads to overtime, with the player on the ball.
    void ReachOvertime() {
        SetDown({.playerScore = 10, .opponentScore = 10, .quarter = 3, .target = 10});
        RunTo(3);
        RunOutClock();
        ASSERT_EQ(Next(), EndOfQuarter);
        ASSERT_EQ(Next(), Prep);
        ASSERT_TRUE(Match().IsOvertime());
        ASSERT_FALSE(Match().HasSubmittedResults);
    }
};

TEST_F(DefaultRules, CountsDownsAndOffersTheKicksThatAreInRange) {
    // Each row starts 10 yards short of its target. Stopped on third down, the player is offered a
    // punt from -17, either kick from 14 and the field goal alone from 34. Down still reads 2 at
    // that point, as it does not move on until the choice is made.
    const struct {
        int down, scrimmage;
        float stoppedAt;
        ePlayState next;
        int nextDown;
    } plays[] = {{0, 0, 4, Prep, 1},
                 {3, 0, 13, Prep, 0},
                 {2, -20, -17, Punt4thDownChoice, 2},
                 {2, 10, 14, FieldGoalOrPunt4thDownChoice, 2},
                 {2, 30, 34, FieldGoal4thDownChoice, 2},
                 {3, 0, 4, SimulationOpponentPossession, 3}};
    // The sides change ends after the first quarter, so the rows run once in each direction of
    // play.
    for (const int quarter : {0, 1}) {
        for (const auto& play : plays) {
            SetDown(
                {.quarter = quarter, .down = play.down, .scrimmage = play.scrimmage, .target = play.scrimmage + 10});
            RunTo(play.stoppedAt);
            EXPECT_EQ(State(), Tackled);
            EXPECT_EQ(Next(), play.next) << play.stoppedAt;
            EXPECT_EQ(Match().Down(), play.nextDown);
            EXPECT_NEAR(Match().ScrimmageYards(), play.stoppedAt, 1);
            // A new first down sets the target 10 yards on from the stop: at 13 it becomes about
            // 23. Otherwise it stays with the old line, so a stop at 4 after a start at 0 keeps it
            // at 10.
            EXPECT_EQ(Match().TargetYards(), 10 + (play.nextDown == 0 ? Match().ScrimmageYards() : play.scrimmage));
        }
    }
}

TEST_F(DefaultRules, ThePlayEndsAtTheSidelineOrWhenThePassFalls) {
    SetDown({.target = 10});
    HandTo(Match().SnapReceiver(), Runner);
    // The holder is put 2 beyond the sideline, 6 yards on from the line of scrimmage.
    MoveHolder(6, Match().m_field->m_halfWidth + 2);
    Step(2);
    EXPECT_EQ(State(), OutOfBounds);
    const int line = Match().ScrimmageYards();
    EXPECT_NEAR(line, 6, 1);

    Next();
    ThrowAway();
    EXPECT_EQ(State(), Incomplete);
    EXPECT_EQ(pair(Match().ScrimmageYards(), Match().YardsImprovement()), pair(line, 0));
    EXPECT_EQ(Next(), Prep);
    // The scramble and the incomplete pass each use up a down, which takes the count from 0 to 2.
    EXPECT_EQ(Match().Down(), 2);
    EXPECT_EQ(pair(Stats().OutOfBounds, Stats().IncompletePasses), pair(1, 1));
    EXPECT_EQ(Stats().CompletedPasses, 0) << "A scramble is not a pass";
}

TEST_F(DefaultRules, EitherTryMayScoreOrFailAndAKickOffFollows) {
    for (const bool isGood : {true, false}) {
        ScoreTouchdown();
        Choose(eUiChoice::OnePointConversion);
        Kick(isGood);
        EXPECT_EQ(State(), isGood ? OnePointConversionSuccess : OnePointConversionFail);
        EXPECT_EQ(Score(), pair(isGood ? 7 : 6, 0));
        EXPECT_EQ(Next(), SimulationKickoff);
        EXPECT_FALSE(Match().IsConversion());

        ScoreTouchdown();
        Choose(eUiChoice::TwoPointConversion);
        // 46 is 4 yards short of the goal line, so the second try fails there.
        RunTo(isGood ? 53 : 46);
        EXPECT_EQ(State(), isGood ? TwoPointConversionSuccess : TwoPointConversionFail);
        EXPECT_EQ(Score(), pair(isGood ? 8 : 6, 0));
        EXPECT_EQ(Next(), SimulationKickoff);
    }
    // The statistics run on where SetDown resets the score: two touchdowns in each of two rounds
    // make four.
    EXPECT_EQ(pair(Stats().Touchdowns, Stats().QBTouchdowns), pair(4, 4));
    EXPECT_EQ(pair(Stats().OnePointAttempts, Stats().OnePointConversions), pair(2, 1));
    EXPECT_EQ(pair(Stats().TwoPointAttempts, Stats().TwoPointConversions), pair(2, 1));
}

TEST_F(DefaultRules, AFieldGoalScoresThreeAndAMissGivesTheBallAway) {
    for (const bool isGood : {true, false}) {
        SetDown({.down = 2, .scrimmage = 40, .target = 50});
        Choose(eUiChoice::FieldGoal);
        Kick(isGood);
        EXPECT_EQ(Score(), pair(isGood ? 3 : 0, 0));
        EXPECT_EQ(Next(), isGood ? SimulationKickoff : SimulationOpponentPossession);
    }
    // The loop ends on the miss, which puts the ball at 30 and not at the 40 it was played from.
    EXPECT_EQ(Match().ScrimmageYards(), 30);
}

TEST_F(DefaultRules, ATackleInOurEndZoneIsASafetyExceptOnAKickOff) {
    // No SetDown comes first, as the match is still on its opening kick off. Being stopped behind
    // the goal line at -50 then costs nothing, and the ball comes out to -25.
    HandTo(Match().GetPlayer(eRole::kr), KickOffRunner);
    StopHolderAt(-53);
    EXPECT_EQ(Next(), Prep);
    EXPECT_EQ(pair(Match().ScrimmageYards(), Match().TargetYards()), pair(-25, -15));
    EXPECT_EQ(Score(), pair(0, 0));

    SetDown({.scrimmage = -48, .target = -38});
    RunTo(-53);
    EXPECT_EQ(State(), Safety);
    EXPECT_EQ(Score(), pair(0, 2));
    EXPECT_EQ(Next(), SimulationKickoff);
}

TEST_F(DefaultRules, AnInterceptionIsReturnedOrDownedOrScores) {
    // A return stopped at 12 stays there, while one stopped at 54, beyond the goal line, is
    // brought out to 30.
    for (const auto [stoppedAt, line] : {pair(12, 12), pair(54, 30)}) {
        SetDown({.target = 10});
        InterceptAndReturnTo(stoppedAt);
        EXPECT_EQ(State(), InterceptionEndOfPlay);
        EXPECT_EQ(Next(), SimulationOpponentPossession);
        EXPECT_NEAR(Match().ScrimmageYards(), line, 1);
    }

    SetDown({.target = 10});
    InterceptAndReturnTo(-53);
    EXPECT_EQ(State(), InterceptionTouchdown);
    EXPECT_EQ(Score(), pair(0, 6));
    EXPECT_EQ(Next(), SimulationOnePointConversion);
    ASSERT_TRUE(StepUntilState(KickOffPrep));
    // The opponent's try is left to chance, so the expected score comes from the recorded states:
    // 7 if the success came up, otherwise 6.
    EXPECT_EQ(Score(), pair(0, std::ranges::count(m_states, SimulationOnePointConversionSuccess) ? 7 : 6));
}

TEST_F(DefaultRules, ADriveGoesOnIntoTheNextQuarterButNotTheNextHalf) {
    SetDown({.down = 1, .target = 10});
    // Short of the 10 yards needed, so the drive resumes in the next quarter on down 2.
    RunTo(4);
    RunOutClock();
    EXPECT_EQ(Next(), EndOfQuarter);
    EXPECT_EQ(Next(), Prep);
    EXPECT_EQ(pair(Match().Quarter(), Match().Down()), pair(1, 2));
    EXPECT_EQ(Match().PlayDirection.z, -1);
    EXPECT_GT(Match().TimeRemaining(), 60);

    RunTo(20);
    // The run to 20 passed the target at 10 and earned a first down. With 5 seconds left in the
    // half the kick is offered all the same, and turning it down leaves the count at 0.
    Match().State().SetTimeRemaining(5);
    EXPECT_EQ(Next(), FieldGoal4thDownChoice) << "A last kick, on first down";
    Choose(eUiChoice::FourthDown);
    EXPECT_EQ(Match().Down(), 0);

    // Emptied so that the 3 timeouts read after half time must come from the new half.
    Match().State().TimeoutsRemaining = 0;
    RunTo(25);
    RunOutClock();
    EXPECT_EQ(Next(), EndOfQuarter);
    EXPECT_EQ(Next(), SimulationKickoff);
    EXPECT_EQ(pair(Match().Quarter(), Match().TimeoutsRemaining()), pair(2, 3));
}

TEST_F(DefaultRules, TheOpponentsDriveWaitsOutTheEndOfAQuarter) {
    // Two seconds are left, so the quarter runs out once the punt has given the opponent the ball.
    SetDown({.down = 2, .scrimmage = -20, .time = 2, .target = -10});
    Choose(eUiChoice::Punt);
    ASSERT_TRUE(StepUntilState(EndOfQuarter));
    const int line = Match().ScrimmageYards();
    EXPECT_GT(line, 0);
    // The pause shows that time alone does not move the line; Next then takes the drive up again
    // where it stopped.
    StepSeconds(2);
    EXPECT_EQ(Next(), SimulationOpponentPossession);
    EXPECT_EQ(pair(Match().Quarter(), Match().ScrimmageYards()), pair(1, line));
}

TEST_F(DefaultRules, ATouchdownOnTheLastPlayGetsItsTry) {
    SetDown({.playerScore = 0, .opponentScore = 7, .quarter = 3, .scrimmage = 40, .target = 50});
    // The clock is at 0 before the run, which makes this the last play.
    RunOutClock();
    RunTo(53);
    Next();
    Choose(eUiChoice::TwoPointConversion);
    // The result has to wait for the try, since 6 to 7 would be a loss and 8 to 7 is a win. It is
    // submitted as soon as the try scores, before the match reaches EndOfGame.
    EXPECT_FALSE(Match().HasSubmittedResults);
    RunTo(53);
    EXPECT_TRUE(Match().HasSubmittedResults);
    EXPECT_EQ(Score(), pair(8, 7));
    EXPECT_EQ(Next(), EndOfQuarter);
    EXPECT_EQ(Next(), EndOfGame);
}

TEST_F(DefaultRules, OvertimeIsWonByATouchdown) {
    ReachOvertime();
    RunTo(53);
    EXPECT_EQ(State(), OvertimeSuccess);
    EXPECT_EQ(Score(), pair(16, 10));
    EXPECT_EQ(Next(), EndOfGame);
}

TEST_F(DefaultRules, OvertimeIsLostWithoutOne) {
    ReachOvertime();
    // One incomplete pass ends the player's turn in overtime, and the opponent's drive then takes
    // the score from 10:10 to 10:16.
    ThrowAway();
    EXPECT_EQ(Next(), SimulationOpponentPossession);
    ASSERT_TRUE(StepUntilState(EndOfQuarter));
    EXPECT_EQ(Score(), pair(10, 16));
    EXPECT_EQ(Next(), EndOfGame);
}

TEST_F(DefaultRules, AForfeitEndsTheOpponentsDriveToo) {
    // The opponent's kick off is already being simulated when the forfeit comes, and the state
    // must go straight to EndOfGame.
    Match().StartSimulationKickOff();
    Match().ForfeitGame(Game::eForfeitType::Manual);
    EXPECT_EQ(State(), EndOfGame);
    EXPECT_EQ(Score(), pair(0, 7));
}

TEST_F(DefaultRules, EveryChangeOfTheScoreIsItsPlaysPoints) {
    const std::map<ePlayState, int> points{
        {SimulationTouchdown, 6}, {SimulationOnePointConversionSuccess, 1}, {SimulationFieldGoalSuccess, 3}};
    int expected = 0;
    // Runs at each change of state. The points are added to expected before the comparison, so the
    // match must have changed its score by the time it reports the state.
    Match().m_onPlayStateChanged.Add(&m_owner, [&](ePlayState, ePlayState state) {
        if (points.contains(state)) expected += points.at(state);
        EXPECT_EQ(Score(), pair(0, expected)) << Engine::EnumName(state);
        // A commentary that starts with TEXT_ would be a key for which no text was found.
        if (Match().IsSimulation()) EXPECT_FALSE(Match().SimulationCommentary().starts_with("TEXT_"));
    });
    for (int drive = 0; drive < 250; ++drive) {
        // Topped up before each drive so that the end of a quarter does not cut in. The score is
        // left alone and keeps adding up.
        Match().State().SetTimeRemaining(1000);
        Match().StartSimulationKickOff();
        // The bound of 20 keeps a drive that does not end from hanging the test; the assertion
        // below fails instead.
        for (int step = 0; step < 20 && Match().IsSimulation(); ++step) Choose(eUiChoice::EndDown);
        ASSERT_TRUE(State() == KickOffPrep || (State() == Prep && Match().Down() == 0 && Match().YardsLeft() > 0));
    }
    // The outcomes are drawn by chance, so this makes sure that each of these came up during the
    // 250 drives and was really checked.
    for (const ePlayState state : {SimulationTouchdown, SimulationFieldGoalSuccess, SimulationPunt})
        EXPECT_TRUE(std::ranges::count(m_states, state)) << Engine::EnumName(state);
    // The handler refers to expected and points, which end with this test, so it has to go first.
    Match().m_onPlayStateChanged.Remove(&m_owner);
}

TEST_F(DefaultRules, ACompletionCountsItsFlightAndItsRun) {
    // Draws plays until one is not a running play, because a completion needs a pass.
    do SetDown({.target = 10});
    while (PlayManager::Instance()->LastOffensive->IsRunningPlay);
    HandTo(Match().SnapReceiver(), Snap);
    Match().ChangeState(Thrown);
    const float yard = Match().m_field->YardsToMetres();
    // The throw goes from 5 yards behind the middle to 15 beyond it, 20 yards along the field; the
    // 9 sideways do not count. The 5 yards run after the catch make 25.
    Match().m_ball->FromPos = {0, 0, -5 * yard};
    Match().m_ball->CatchPos = {9, 0, 15 * yard};
    Match().ChangeState(Runner);
    Match().BallHolder()->DistanceRanWithBall = 5 * yard;
    Match().ChangeState(Tackled);
    EXPECT_EQ(pair(Stats().PassingPlays, Stats().CompletedPasses), pair(1, 1));
    EXPECT_FLOAT_EQ(Stats().TotalDistanceBallThrown, 25);
    EXPECT_FLOAT_EQ(Stats().LongestDistanceBallThrown, 25);
}

TEST_F(DefaultRules, APlayCountsOneSprintWithTheYardsOfEachAndTellsAGassedJukeApart) {
    SetDown({.scrimmage = -30, .target = -20});
    // With tackles off, no defender can end the play before both sprints are done.
    Match().TacklesEnabled = false;
    HandTo(Match().SnapReceiver(), Runner);
    Brim::Player& runner = *Match().BallHolder();
    runner.Juke(runner.GetTransform()->Right());
    // With both stores of stamina empty the next juke counts as gassed and leaves Jukes at 1.
    runner.Stamina = runner.SecondaryStamina = 0;
    runner.Juke(-runner.GetTransform()->Right());
    EXPECT_EQ(pair(Stats().Jukes, Stats().GassedJukes), pair(1, 1));

    runner.Stamina = runner.SecondaryStamina = 1;
    Match().SetMoveDir(Match().PlayDirection);
    int yards = 0;
    for (int sprint = 0; sprint < 2; ++sprint) {
        runner.BoostRun();
        ASSERT_TRUE(StepUntil([&] { return !runner.IsBoosted(); }, 2));
        // One more step lets the statistics take in the sprint that has just ended.
        Step();
        // The second boost adds yards but not another sprint, as both belong to one play.
        EXPECT_EQ(Stats().Sprints, 1) << sprint;
        EXPECT_GT(Stats().YardsSprinted, yards) << sprint;
        yards = Stats().YardsSprinted;
    }
}

using Scenario = StagedMatchTest;

// Scenario uses the staged fixture without the DefaultRules constructor, because the mods must be
// set before StartStagedMatch. Here the opponent has the ball first, so the second half opens with
// KickOffPrep, where the usual order gives SimulationKickoff.
TEST_F(Scenario, ASideThatKicksOffReceivesAfterHalfTime) {
    KW::DictReader mods(R"({"mods": [{"type": "possession", "value": "opponent"}]})");
    MatchSetup().m_gameplayMods.Serialise(mods);
    StartStagedMatch();
    EXPECT_EQ(m_states.front(), SimulationKickoff);
    SetDown({.quarter = 1, .target = 10});
    RunTo(4);
    Match().State().SetTimeRemaining(0);
    Next();
    EXPECT_EQ(Next(), KickOffPrep);
}

// The mod counts downs from 1 and Down() from 0, so a 4 reads back as 3. Going for it keeps the
// line at 30.
TEST_F(Scenario, MayOpenOnAFourthDownChoice) {
    KW::DictReader mods(R"({"mods": [{"type": "down", "value": 4}, {"type": "scrimmage_yards", "value": 30},
                                     {"type": "start_state", "value": "prompt_fieldgoal"}]})");
    MatchSetup().m_gameplayMods.Serialise(mods);
    StartStagedMatch();
    EXPECT_EQ(State(), FieldGoal4thDownChoice);
    Choose(eUiChoice::FourthDown);
    EXPECT_EQ(pair(Match().Down(), Match().ScrimmageYards()), pair(3, 30));
}

}  // namespace
}  // namespace Tests
