/*
 * Drives a live match through its states and checks the ball's spot, the clock, timeouts,
 * kick-offs, sacks, field goals and slow motion. The fixture starts a match for every test, and
 * SetDown then puts it at a known down where a test needs one. Tests act through the match's own
 * calls or a UI choice, step the frames and read back the state. Tests that loop over quarters 0
 * and 1 multiply distances by PlayDirection, so that one set of numbers serves both ways of play.
 */
#include "engine/core/Time.h"
#include "framework/core/DictSerialiser.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/InGameSlowMo.h"
#include "game/match/players/Player.h"
#include "tests/support/client/MatchTest.h"

namespace Tests {
namespace {

using namespace Brim;
using enum ePlayState;
using eUiChoice = Game::eUiChoice;

class Controller : public MatchTest {
protected:
    Controller() { StartMatch(); }

    static bool IsSnapCaught() { return Match().BallHolder() == Match().SnapReceiver(); }
    /// Steps until the quarterback has it.
    void SnapBall() {
        // With the running handoff off, the ball stays with the snap receiver, whom IsSnapCaught
        // compares with the holder.
        Match().RunningPlayHandoff = false;
        Match().StartSnap();
        ASSERT_TRUE(StepUntil([] { return IsSnapCaught(); }, 3));
    }
};

TEST_F(Controller, SpotsTheBallAndSetsTheTargetInEitherDirection) {
    // 10.9 stays on 10 while 10.92 counts as 11, so a spot just short of the next yard is moved up
    // to it. The target is 10 yards on but stops at 50, as from 45, and the spot itself stops at
    // 49 either way, as 49.95 and -53 show.
    const struct {
        float position;
        int limit, scrimmage, target;
    } spots[] = {{10.9f, 0, 10, 20}, {10.92f, 0, 11, 21}, {-3.5f, 0, -4, 6},
                 {45, 0, 45, 50},    {49.95f, 0, 49, 50}, {-53, 49, -49, -39}};
    for (const int quarter : {0, 1}) {
        for (const auto& spot : spots) {
            SetDown({.quarter = quarter, .down = 2, .scrimmage = 5, .target = 15});
            // The extra 0.001 yard keeps the conversion to metres and back from dropping a value
            // just below its yard.
            const float metres = (spot.position + 0.001f) * Match().m_field->YardsToMetres();
            Match().UpdateScrimmageTo(Match().PlayDirection * metres, spot.limit);
            EXPECT_EQ(Match().ScrimmageYards(), spot.scrimmage) << spot.position;
            // SetDown put the previous scrimmage at 5, so a spot on 10 is a gain of 5 and one on
            // -49 a loss of 54.
            EXPECT_EQ(Match().YardsImprovement(), spot.scrimmage - 5);
            Match().SetupFirstDown();
            EXPECT_EQ(Match().TargetYards(), spot.target);
            EXPECT_EQ(Match().Down(), 0);
        }
    }
}

TEST_F(Controller, RefusesWhatTheStateDoesNotAllow) {
    Match().StartSnap();
    // A new match waits in KickOffPrep, where a snap is refused. After SetDown it is in Prep,
    // where the kick-off and both conversions are refused in turn.
    EXPECT_EQ(TakeErrors("Trying to start snap from wrong state KickOffPrep"), 1);
    SetDown({.target = 10});
    Match().StartKickOff();
    EXPECT_EQ(TakeErrors("Trying to start kickoff from wrong state Prep"), 1);
    Choose(eUiChoice::OnePointConversion);
    Choose(eUiChoice::TwoPointConversion);
    EXPECT_EQ(TakeErrors("Going into conversion from wrong state Prep"), 2);
    EXPECT_EQ(Match().PlayState(), Prep);
    EXPECT_FALSE(Match().IsConversion());

    // With the players hidden nobody holds the ball, so the pass has to end in one logged error
    // and one ballholder_clear entry.
    Match().HidePlayers();
    Match().PassToAngle({0, 0, 10}, 30, 10, false, eSpecialPlayerType::None);
    EXPECT_EQ(TakeErrors("Null ball holder in BallReleased, play state: Prep"), 1);
    EXPECT_EQ(TakeLogged("ballholder_clear").size(), 1u);
}

TEST_F(Controller, TheClockRunsOnOnlyAfterATackleInBounds) {
    // Each row goes through a live state first, because that is what sets the clock running again.
    // The same Tackled stops the clock after a kick-off return but not after a run, so the state
    // before it matters too.
    const struct {
        ePlayState live, dead;
        bool stops;
    } plays[] = {{Runner, Tackled, false}, {Snap, Sacked, false},       {Runner, EndOfPlay, false},
                 {Snap, Incomplete, true}, {Runner, OutOfBounds, true}, {KickOffRunner, Tackled, true}};
    const TimeSettings& time = MatchSetup().GameplayConfig->m_timeSettings;
    for (const auto& play : plays) {
        SetDown({.target = 10});
        Match().ChangeState(play.live);
        EXPECT_FALSE(Match().IsClockStopped());
        Match().ChangeState(play.dead);
        EXPECT_EQ(Match().IsClockStopped(), play.stops) << Engine::EnumName(play.dead);
        Match().SetupNextDown();
        // A clock left running pays m_newPlaySeconds out of the 60 when the next down is set up,
        // and a stopped one pays nothing.
        EXPECT_FLOAT_EQ(Match().TimeRemaining(), play.stops ? 60 : 60 - time.m_newPlaySeconds);
    }

    // At exactly the minimum the new play takes no time off, while DecreaseTime may use up the
    // rest and stops at 0 instead of going negative.
    Match().State().SetTimeRemaining(time.m_minTimeToAllowPlaySeconds);
    Match().DecreaseTimeForNewPlay();
    EXPECT_FLOAT_EQ(Match().TimeRemaining(), time.m_minTimeToAllowPlaySeconds);
    Match().DecreaseTime(1000);
    EXPECT_EQ(Match().TimeRemaining(), 0);
}

TEST_F(Controller, ATimeoutStopsTheClockAndKeepsTheDown) {
    SetDown({.down = 2, .target = 10});
    // The clock is set running by hand, so that the unchanged time below is due to the timeout.
    Match().State().IsClockStopped = false;
    Choose(eUiChoice::Timeout);
    EXPECT_EQ(Match().PlayState(), Timeout);
    EXPECT_EQ(Match().TimeoutsRemaining(), 2);
    const float time = Match().TimeRemaining();
    Choose(eUiChoice::ContinueDown);
    StepSeconds(1);
    EXPECT_EQ(Match().PlayState(), Prep);
    EXPECT_EQ(Match().Down(), 2);
    EXPECT_EQ(Match().TimeRemaining(), time);

    SetDown({.down = 3, .target = 10});
    Match().ChangeState(Tackled);
    Choose(eUiChoice::Timeout);
    EXPECT_EQ(Match().TimeoutsRemaining(), 2) << "The ball is about to change hands";
}

TEST_F(Controller, AKickOffIsCaughtDeepAndReturned) {
    // The second call comes while the first kick-off is under way and must not lead to a second
    // kick, hence the count of 1 below.
    Match().StartKickOff();
    Match().StartKickOff();
    ASSERT_TRUE(StepUntilState(KickOffRunner));
    EXPECT_EQ(std::ranges::count(m_states, KickOffKicked), 1);
    EXPECT_EQ(Match().BallHolder()->Role, eRole::kr);
    EXPECT_EQ(Match().GoodThrowCount, 0);
    // Dividing z by YardsToMetres gives yards, the unit of ScrimmageYards, so the catch and the
    // end of the return can be compared. The catch may lie anywhere from -48.5 to -36.5.
    const float caughtAt = Match().BallHolder()->CurrentPos.z / Match().m_field->YardsToMetres();
    EXPECT_NEAR(caughtAt, -42.5f, 6);
    ASSERT_TRUE(FinishPlay());
    EXPECT_GT(Match().ScrimmageYards(), caughtAt);
}

TEST_F(Controller, AQuarterbackWhoLeavesThePocketBecomesARunner) {
    for (const int quarter : {0, 1}) {
        SetDown({.quarter = quarter, .target = 10});
        // Without this a defender could end the play before the quarterback has run far enough
        // sideways to become a runner.
        Match().TacklesEnabled = false;
        SnapBall();
        EXPECT_EQ(Match().PlayState(), Snap);
        EXPECT_FALSE(Match().EligibleReceivers.empty());
        // He is aiming when he sets off, so the check after the change to Runner shows that
        // running drops the aim.
        Match().SetAim({.player = Match().BallHolder(), .aimCentre = Match().PlayDirection * 10.0f});
        Match().SetMoveDir(Engine::Axis::Right);
        ASSERT_TRUE(StepUntilState(Runner));
        EXPECT_FALSE(Match().IsAiming());
        EXPECT_NEAR(Match().BallHolder()->CurrentPos.x, MatchSetup().GameplayConfig->m_xDeltaStartScramble, 1);
        // Ends the manual move so that it does not carry over into the next quarter's play.
        Match().CancelManualMove();
    }
}

TEST_F(Controller, AQuarterbackWhoWaitsIsWarnedAndSacked) {
    SetDown({.target = 10});
    SnapBall();
    bool wasWarned = false;
    // IsDanger may be false again by the time the play ends, so it is gathered after every update
    // and stays true once seen.
    Match().m_onPostUpdate.Add(&m_owner, [&] { wasWarned |= Match().IsDanger; });
    ASSERT_TRUE(FinishPlay());
    EXPECT_EQ(Match().PlayState(), Sacked);
    EXPECT_TRUE(wasWarned);
    EXPECT_EQ(Match().TackledCarrier, Match().SnapReceiver());
    EXPECT_FALSE(Match().TackleSource->IsPlayerTeam());
    EXPECT_LT(Match().ScrimmageYards(), 0);
}

TEST_F(Controller, AFieldGoalCountsInEitherDirection) {
    for (const int quarter : {0, 1}) {
        for (const float aside : {0.0f, 12.0f}) {
            SetDown({.quarter = quarter, .down = 2, .scrimmage = 40, .target = 50});
            Choose(eUiChoice::FieldGoal);
            Match().StartSnap();
            ASSERT_TRUE(StepUntil([] { return IsSnapCaught(); }, 10));
            // The aim point is 70 along the play direction, and 12 to the side is enough to miss.
            // Only the straight kick adds FIELD_GOAL_PTS.
            Match().KickTo(Match().PlayDirection * 70.0f + Engine::Axis::Right * aside, false);
            ASSERT_TRUE(FinishPlay());
            EXPECT_EQ(Match().PlayState(), aside == 0 ? FieldGoalSuccess : FieldGoalFail) << quarter;
            EXPECT_EQ(Match().PlayerScore(), aside == 0 ? Game::FIELD_GOAL_PTS : 0);
        }
    }
}

TEST_F(Controller, TheQuarterbacksFirstAimSlowsThePlayForTheModsTimeUntilTheBallIsThrown) {
    const auto aimDownfield = [this] {
        const Engine::Vector3 target = Match().SnapReceiver()->CurrentPos + Match().PlayDirection * 15.0f;
        Match().SetAim({.player = Match().SnapReceiver(), .targetPos = target, .aimCentre = target});
        Step(3);
    };
    const auto useSlowMo = [](const std::string& seconds) {
        // Puts the number into the JSON as a string: "2" gives {"mods": [{"type":
        // "slowmo_duration", "value": "2"}]}.
        KW::DictReader mods(R"({"mods": [{"type": "slowmo_duration", "value": ")" + seconds + "\"}]}");
        MatchSetup().m_gameplayMods.Serialise(mods);
    };
    // A duration of 0 means no slow motion at all, so the scale stays at 1 from the first aim.
    for (const auto& [duration, scale] : {std::pair{"2", 0.25f}, {"0", 1.0f}}) {
        SCOPED_TRACE(duration);
        useSlowMo(duration);
        SetDown({.scrimmage = -20, .target = -10});
        SnapBall();
        aimDownfield();
        EXPECT_EQ(Engine::Time::TimeScale(), scale);

        // Aiming again in the same play does not slow it again.
        Match().CancelAim();
        Step(70);
        EXPECT_EQ(Engine::Time::TimeScale(), 1);
        aimDownfield();
        EXPECT_EQ(Engine::Time::TimeScale(), 1);
        Match().CancelAim();
    }

    useSlowMo("2");
    SetDown({.scrimmage = -20, .target = -10});
    SnapBall();
    aimDownfield();
    ASSERT_EQ(Engine::Time::TimeScale(), 0.25f);
    // The throw comes only a few steps into a slowdown of 2, so the return to 1 after a single
    // step is caused by the throw and not by time running out.
    Match().PassToAngle(Match().AimPos, 0.6f, Match().m_gravity, false, eSpecialPlayerType::None);
    Step();
    EXPECT_EQ(Match().PlayState(), Thrown);
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
}

TEST_F(Controller, SlowMotionEasesOutAndWaitsForAPause) {
    InGameSlowMo& slowMo = *Match().GetComponent<InGameSlowMo>();
    slowMo.ApplySlowMotion();
    Step(10);
    EXPECT_EQ(Engine::Time::TimeScale(), 0.25f);
    // The fixed step shrinks with the time scale, so the number of fixed steps in a real second
    // stays the same during slow motion.
    EXPECT_FLOAT_EQ(Engine::Time::FixedDeltaTime(), InGameSlowMo::BASE_FIXED_TIME_DELTA / 4);

    slowMo.MenuPause = true;
    Step(100);
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    slowMo.MenuPause = false;
    Step(20);
    // Halfway between 0.25 and 1 is 0.625, reached 30 steps in without counting the 100 paused
    // ones. Had the pause counted, the scale would already be back at 1.
    EXPECT_NEAR(Engine::Time::TimeScale(), 0.625f, 0.01f);
    Step(16);
    EXPECT_EQ(Engine::Time::TimeScale(), 1);

    slowMo.ForceSlowMoSpeed = 2;
    Step();
    EXPECT_EQ(Engine::Time::TimeScale(), 2);
    // A speed above 1 leaves the fixed step at its base and does not lengthen it.
    EXPECT_EQ(Engine::Time::FixedDeltaTime(), InGameSlowMo::BASE_FIXED_TIME_DELTA);

    // Leaving a paused match must not leave the menus standing still.
    slowMo.MenuPause = true;
    Step();
    Flow().SendFlowEvent("ON_FRONTEND");
    WaitForFrontend();
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
}

}  // namespace
}  // namespace Tests
