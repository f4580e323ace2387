/*
 * Plays the match through simulated fingers, keys and taps, and checks how the aim, the runner and
 * the kick answer. The fixture starts a match before each test body; the body then lines up a
 * down, brings the match to the state it needs, and acts with presses, moves and releases given as
 * fractions of the screen. Order matters, because the same drag on the right half aims a pass
 * after the snap but makes a carrier sprint, juke or dive. Field goals take two timed taps, one
 * for the aim and one for the power. The scatter test needs no match and calls the pad's
 * arithmetic directly.
 */
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/controls/ControlsArea.h"
#include "game/match/controls/KickControls.h"
#include "game/match/controls/MoveControlArea.h"
#include "game/match/controls/SkillsGestureControlArea.h"
#include "game/match/controls/ThrowControlArea.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/playerdata/PlayerData.h"
#include "tests/game/match/hud/HudTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using enum ePlayState;

constexpr const char* kPassPlay = "Fence Posts";
constexpr const char* kRunPlay = "Ring Road";
// Fractions of the screen, with y growing upwards. One lies left of 0.5 and the other right of it,
// because the half a finger goes down on decides which control takes it.
constexpr Vector2 kLeftThumb{0.25f, 0.4f};
constexpr Vector2 kRightThumb{0.75f, 0.6f};

class Controls : public HudTest {
protected:
    // Test bodies look up pads and players from their first lines, so the match has to be running
    // before they begin.
    Controls() { StartMatch(); }

    /// Drags the right thumb, which is down, until the aim is on this point. Returns where the thumb is.
    Vector2 AimAt(Vector3 target) {
        // A first short pull gets the aim going, so that there is an AimPos to measure the error
        // from.
        Vector2 thumb = kRightThumb - Vector2(0, 0.05f);
        Move(thumb);
        // PlayDirection.z carries the sign of the drive, so a drive along -z turns the error round
        // to match the thumb's left and right. The correction is subtracted because in the
        // pull-back scheme the aim moves against the thumb: an aim 3 m short needs the thumb lower
        // by 3 m's worth of pixels. Dividing by metres per pixel and then by the screen size turns
        // metres into a fraction of the screen.
        const Vector3 error = (target - Match().AimPos) * Match().PlayDirection.z;
        thumb -= Vector2(error.x, error.z) / Find<ThrowControlArea>().MetresPerPixel() / Screen::Size();
        Move(thumb);
        return thumb;
    }

    // A failed ASSERT in here ends only this helper; the calling test runs on with the failure
    // recorded.
    void LineUpFieldGoal(int quarter) {
        LineUp({.quarter = quarter, .down = Game::LAST_DOWN - 1, .scrimmage = 30, .target = 40});
        Match().ChangeState(FieldGoal4thDownChoice);
        Step(2);
        TapObject("FieldGoal");
        ASSERT_TRUE(StepUntilState(GoalPrep, 1));
        StepSeconds(0.3);
    }

    // Waits until the kick accepts a tap and the caller's condition holds in the same step, then
    // taps with no step in between, so that the marker is still where the condition saw it. If the
    // limit runs out, the ASSERT returns before the tap.
    void TapWhen(FunctionRef<bool()> condition) {
        ASSERT_TRUE(StepUntil([&] { return Find<KickControls>().ShouldAllowConfirm() && condition(); }, 5));
        TapField();
    }
};

TEST_F(Controls, PickingAPlayPutsItOnTheField) {
    LineUp({.scrimmage = -20, .target = -10});
    const PlayManager& plays = *PlayManager::Instance();
    // Copied out of the list, because the list in use changes when MorePlays is tapped below. The
    // buttons count from nought, so Play2 is this third play.
    const auto third = plays.OffensivePlays().at(2);
    EXPECT_TRUE(Shows(third->m_name));

    TapObject("Play2");
    EXPECT_EQ(plays.LastOffensive, third);
    EXPECT_EQ(State(), Prep) << "the tap must not reach the field";

    TapObject("MorePlays");
    EXPECT_FALSE(plays.m_usePrimaryPlays);
    // The selection keeps its place, not its play: after the switch it is entry 2 of the other
    // list.
    EXPECT_EQ(plays.LastOffensive, plays.OffensivePlays().at(2));
    EXPECT_TRUE(Shows(plays.LastOffensive->m_name));
}

TEST_F(Controls, AFingerBelongsToTheHalfItWentDownOnUntilTheNextPlayIsSetUp) {
    LineUp(kPassPlay);
    Snap();
    ControlsArea& area = Find<ControlsArea>();
    Press({0.5f, 0.45f});
    EXPECT_TRUE(area.RightTouch.IsDown) << "the middle of the screen is on the right";
    Move({0.2f, 0.45f});
    EXPECT_FALSE(area.LeftTouch.IsDown);
    EXPECT_LT(area.RightTouch.Position.x, Screen::Width() / 2.0f);

    // Calling UpdateForState directly tries the area's own rule without playing on: Snap keeps the
    // held finger and Prep drops it.
    area.UpdateForState(ePlayState::Snap);
    EXPECT_TRUE(area.RightTouch.IsDown);
    area.UpdateForState(ePlayState::Prep);
    EXPECT_FALSE(area.RightTouch.IsDown) << "a new play starts with no finger held, though it stays down";
    Release({0.2f, 0.45f});

    // On an odd width the halves meet at a whole pixel: the middle column is the right half's.
    Screen::SetSize(1281, 720);
    Step();
    area.UpdateForState(ePlayState::Snap);
    // Half of 1281 is 640.5, and 640.25 lies below that but past the whole pixel 640. A split at
    // 640.5 would give this press to the left half; a split at 640 gives it to the right.
    Press({640.25f / 1281, 0.45f}, 1);
    EXPECT_TRUE(area.RightTouch.IsDown);
    EXPECT_FALSE(area.LeftTouch.IsDown);
}

TEST_F(Controls, APassIsAimedAndCompletedInEitherDirection) {
    // The two quarters are played in opposite directions, so a sign lost anywhere between thumb
    // and aim fails in one of them.
    for (const int quarter : {0, 1}) {
        LineUp(kPassPlay, quarter);
        Match().TacklesEnabled = false;
        Snap();
        EXPECT_TRUE(Shows("Pull back to aim"));
        // With nobody near him, only the aim decides.
        const Handle<Brim::Player> receiver = Match().GetPlayer(eRole::wr);
        // The pass is aimed at the end of the route, so the receiver has to be within 1 m of it
        // before the throw, or a good aim could still miss him.
        ASSERT_TRUE(StepUntil([&] { return Distance(receiver->Position(), receiver->FinalRoutePos()) < 1; }, 5));
        for (const auto& defender : Match().OpponentPlayers())
            defender->GetTransform()->SetPosition(Match().PlayDirection * 45.0f);

        Press(kRightThumb);
        const Vector2 thumb = AimAt(receiver->FinalRoutePos());
        EXPECT_LT(Distance(Match().AimPos, receiver->FinalRoutePos()), 0.5f);
        Release(thumb);
        EXPECT_EQ(State(), Thrown);
        ASSERT_TRUE(StepUntilState(Runner, 5)) << quarter;
        // Reaching Runner says that somebody has the ball; this says that it is the man aimed at.
        EXPECT_EQ(Match().BallHolder(), receiver);
    }
}

TEST_F(Controls, AnInchOfDragMovesTheAimFifteenMetresAtThePadsScaleAndNoFurtherThanHeCanThrow) {
    // The three sizes share one shape, 16:9, so a difference between passes comes from the scale
    // alone.
    for (const Vector2& size : {Vector2(1280, 720), Vector2(640, 360), Vector2(2560, 1440)}) {
        Screen::SetSize(ToInt(size.x), ToInt(size.y));
        LineUp(kPassPlay);
        Snap();
        const Brim::Player& qb = *Match().BallHolder();
        // Starting at 0.95 leaves almost the whole height of the screen for the long pull further
        // down.
        const Vector2 press{kRightThumb.x, 0.95f};
        Press(press);
        Move(press - Vector2(0, 0.05f));
        const Vector3 before = Match().AimPos;
        // Half an inch of pixels as a fraction of the height. It should move the aim 7.5 m at a
        // height of 720, 3.75 m at 360 and 15 m at 1440. Measuring starts after a pull of 0.05, so
        // the beginning of the drag does not count.
        const float halfInch = KW::DeviceSettings::GetScreenDPI() / 2 / size.y;
        Move(press - Vector2(0, 0.05f + halfInch));
        // The layout, and the pad with it, is scaled by the window's height.
        EXPECT_NEAR(Distance(Match().AimPos, before), 7.5f * size.y / 720, 0.3f) << size.y;

        Move({press.x, 0});
        // The throw's reach is measured from the end of the passer's route while he follows one,
        // and otherwise from where he stands.
        const Vector3 from = qb.Plan == ePlan::FollowRoute ? qb.FinalRoutePos() : qb.CurrentPos;
        // The same share of the height covers twice the pixels at twice the height, and each pixel
        // is worth twice the metres, so reach grows with the square: a full pull at 1440 goes four
        // times as far as at 720. Only the largest window is required to hit the limit, while all
        // three must stay within it.
        if (size.y > 720) EXPECT_NEAR(Distance(Match().AimPos, from), qb.Stats->ThrowDist(), 0.5f);
        EXPECT_LE(Distance(Match().AimPos, from), qb.Stats->ThrowDist() + 0.01f) << size.y;

        Move(press);
        EXPECT_FALSE(Match().IsAiming()) << "coming back to the start calls the throw off";
        Release(press);
        EXPECT_EQ(State(), ePlayState::Snap);
    }
}

TEST(ThrowScatter, LeansTheShorterWayTowardsTheReceiverOrAwayFromHimWhereverHeStands) {
    constexpr float share = 0.6f;
    // The gap is in degrees and taken the short way round, so that -180 and 180 count as the same
    // bearing.
    const auto gap = [](float a, float b) { return std::abs(DeltaAngle(a * RadToDeg, b * RadToDeg)); };
    for (int receiver = 0; receiver < 8; ++receiver) {
        // Eight bearings from -180 to 135 degrees, which puts some of them next to the wrap.
        const float towards = (receiver * 45 - 180) * DegToRad;
        const Vector3 toReceiver(std::cos(towards), 0, std::sin(towards));
        // The passer stands square to the line from the aim to the receiver.
        const Vector3 toPasser = glm::cross(Axis::Up, toReceiver) * 20.0f;
        for (int draw = 0; draw < 36; ++draw) {
            const float chance = draw * 10 * DegToRad;
            // A negative share pulls the drawn angle towards the receiver and leaves 0.4 of the
            // gap. With the receiver at 0 and a draw of 90 degrees, the result is 36 degrees from
            // him. A draw straight opposite may turn either way, as both leave 72.
            const float pulled = ThrowControlArea::ScatterAngle(chance, -share, toReceiver, toPasser);
            EXPECT_NEAR(gap(pulled, towards), (1 - share) * gap(chance, towards), 0.01f) << receiver << " " << draw;
            // A positive share does the same towards the opposite bearing: with the receiver at 0,
            // a draw of 90 ends 36 degrees short of 180.
            const float pushed = ThrowControlArea::ScatterAngle(chance, share, toReceiver, toPasser);
            EXPECT_NEAR(gap(pushed, towards + Pi), (1 - share) * gap(chance, towards + Pi), 0.01f)
                << receiver << " " << draw;
        }
    }
}

TEST_F(Controls, ALessonsTargetRefusesAThrowThatCouldNotReachItAndLetsOneThatCould) {
    LineUp(kPassPlay);
    Match().TacklesEnabled = false;
    Snap();
    ThrowControlArea& pad = Find<ThrowControlArea>();
    const Vector3 target = Match().SnapReceiver()->CurrentPos + Match().PlayDirection * 20.0f;
    // The lesson's target is set 12 m to the side of where the thumb will aim, which is too far
    // off for the throw to be let go.
    pad.TargetAimPos = target + Vector3(12, 0, 0);
    Press(kRightThumb);
    Release(AimAt(target));
    EXPECT_EQ(State(), ePlayState::Snap);
    EXPECT_FALSE(Match().IsAiming());

    // Half a metre off is near enough. The refused throw left the down in Snap, so the same down
    // can be used for the second try.
    pad.TargetAimPos = target + Vector3(0.5f, 0, 0);
    Press(kRightThumb);
    Release(AimAt(target));
    EXPECT_EQ(State(), Thrown);
}

TEST_F(Controls, AFingerLiftedOverThePadsRestingPlaceCallsTheThrowOff) {
    LineUp(kPassPlay);
    Snap();
    // The pad rests low on the right, so that pulling back to it aims forwards.
    const Vector2 home = Vector2(SceneObject::Find("ThrowPad")->GetTransform()->Position()) / Screen::Size();
    Press(kRightThumb);
    Move(home);
    EXPECT_TRUE(Match().IsAiming());

    Release(home);
    EXPECT_FALSE(Match().IsAiming());
    // A few more steps give a late throw the chance to show itself.
    Step(3);
    EXPECT_EQ(State(), ePlayState::Snap) << "the pad has gone home under the finger, so nothing was thrown";
}

TEST_F(Controls, AFlickThrowsThoughItLiftsInTheFrameThatMovedItAndATapSaysItWasTooShort) {
    LineUp(kPassPlay);
    Snap();
    Press(kRightThumb);
    // Out and back to the start: the pad has seen an aim, so letting go here cancels it and is not
    // taken for a tap.
    Move(kRightThumb - Vector2(0, 0.1f));
    Move(kRightThumb);
    Release(kRightThumb);
    EXPECT_FALSE(Shows("Too short to throw")) << "an aim called off was meant";

    Press(kRightThumb);
    Release(kRightThumb);
    EXPECT_TRUE(Shows("Too short to throw"));
    EXPECT_EQ(State(), ePlayState::Snap);
    StepSeconds(3);
    EXPECT_FALSE(Shows("Too short to throw"));

    Press(kRightThumb);
    // The finger lifts 0.12 lower than it went down with no move in between, so the release itself
    // has to bring the aim up to date before the throw is judged.
    Release(kRightThumb - Vector2(0, 0.12f));
    EXPECT_EQ(State(), Thrown);
}

TEST_F(Controls, ATapOnThePadTellsOfABadThrowAndAPullBackDoesNot) {
    LineUp(kPassPlay);
    Snap();
    int badThrows = 0;
    Find<ThrowControlArea>().m_onBadThrowAttempt.Add(&m_owner, [&badThrows] { ++badThrows; });
    Press(kRightThumb);
    Release(kRightThumb);
    EXPECT_EQ(badThrows, 1);
    EXPECT_EQ(State(), ePlayState::Snap);

    Press(kRightThumb);
    Move(kRightThumb - Vector2(0, 0.12f));
    Release(kRightThumb - Vector2(0, 0.12f));
    EXPECT_EQ(State(), Thrown);
    // Still 1 after a real throw, so the event belongs to the tap alone.
    EXPECT_EQ(badThrows, 1);
}

TEST_F(Controls, TheTapThatHikesTheBallOnTheRightHalfIsNoThrow) {
    // With this off the ball is hiked as the finger goes down, so that finger is still held on the
    // pad's half when the snap comes, and its release must not be read as a short throw.
    ClientTweakParams::Instance()->m_clickToHike = false;
    LineUp(kPassPlay);
    StepSeconds(1);
    Press(kRightThumb);
    ASSERT_EQ(State(), ePlayState::Snap) << "the press hikes the ball";
    Step(3);
    Release(kRightThumb);
    StepSeconds(0.5);
    EXPECT_FALSE(Shows("Too short to throw"));

    Press(kRightThumb);
    Release(kRightThumb);
    EXPECT_TRUE(Shows("Too short to throw")) << "the next tap is the pad's again";
}

TEST_F(Controls, TheStandardSchemeAimsWithTheFinger) {
    // The toggle starts from the pull-back scheme. Afterwards the aim goes the way the thumb goes:
    // up and to the right sends it ahead and to the right.
    PlayerData::ToggleInvertedControls();
    LineUp(kPassPlay);
    Snap();
    const Vector3 qb = Match().BallHolder()->CurrentPos;
    Press(kRightThumb);
    Move(kRightThumb + Vector2(0.08f, 0.15f));
    EXPECT_GT(Match().AimPos.x, qb.x + 5);
    EXPECT_GT(Match().AimPos.z, qb.z + 10);
}

TEST_F(Controls, TheKeysSteerWhileTheMouseAims) {
    LineUp(kPassPlay, 1);
    Snap();
    Press(kRightThumb);
    Move(kRightThumb - Vector2(0, 0.1f));
    Input::PressKey(eKey::A);
    Step(3);
    EXPECT_TRUE(Match().IsAiming());
    EXPECT_TRUE(Match().IsManualMoving);
    // MoveDir is in the world's axes. In quarter 1 the view is turned round, so the key for left
    // gives the world's right.
    EXPECT_EQ(Match().MoveDir, Axis::Right) << "the camera looks along -z";

    Input::ReleaseKey(eKey::A);
    Step(3);
    EXPECT_FALSE(Match().IsManualMoving);
}

TEST_F(Controls, TheStickSteersOnlyPastItsDeadZoneAndAMoveThatHasBegunOutlastsTheLessonsSwitch) {
    LineUp(kRunPlay);
    Match().TacklesEnabled = false;
    TapField();
    ASSERT_TRUE(StepUntilState(Runner, 5));
    Press(kLeftThumb);
    // One pixel to the side, whatever the window's size, must stay inside the dead zone; 0.05 of
    // the width below is past it.
    Move(kLeftThumb + Vector2(1, 0) / Screen::Size());
    EXPECT_FALSE(Match().IsManualMoving);
    Move(kLeftThumb + Vector2(0.05f, 0));
    EXPECT_TRUE(Match().IsManualMoving);

    // The switch is looked at when a move begins. The stick already held goes on steering until
    // its release, and only the next press is refused.
    Find<MoveControlArea>().RunningEnabled = false;
    Step(3);
    EXPECT_TRUE(Match().IsManualMoving);
    Release(kLeftThumb);
    EXPECT_FALSE(Match().IsManualMoving);
    Press(kLeftThumb);
    Move(kLeftThumb + Vector2(0.05f, 0));
    EXPECT_FALSE(Match().IsManualMoving);
    Release(kLeftThumb);
}

TEST_F(Controls, TheRunnersThumbIsHalfAnInchAcross) {
    LineUp(kRunPlay);
    Match().TacklesEnabled = false;
    TapField();
    ASSERT_TRUE(StepUntilState(Runner, 5));
    Press(kLeftThumb);
    Step(2);
    const auto thumb = Engine::SceneObject::Find("MovePad/Thumb");
    ASSERT_TRUE(thumb);
    // The width is in screen pixels, as is half the DPI, so the two can be compared directly to
    // within one pixel.
    const float across = thumb->GetComponent<Engine::RectTransform>()->ScreenRect(nullptr).width;
    EXPECT_NEAR(across, KW::DeviceSettings::GetScreenDPI() / 2, 1);
    Release(kLeftThumb);
}

TEST_F(Controls, ARunnerIsSteeredWithOneThumbAndSprintsJukesAndDivesWithTheOther) {
    LineUp(kRunPlay);
    Match().TacklesEnabled = false;
    TapField();
    ASSERT_TRUE(StepUntilState(Runner, 5));
    // The defenders are sent to a far corner so that none of them gets in the way of the run.
    for (const auto& defender : Match().OpponentPlayers()) defender->GetTransform()->SetPosition({-20, 0, 45});
    const Brim::Player& runner = *Match().BallHolder();
    const float startX = runner.CurrentPos.x;
    Press(kLeftThumb);
    Move(kLeftThumb + Vector2(0.1f, 0.05f));
    StepSeconds(1);
    EXPECT_GT(runner.CurrentPos.x, startX + 2);
    // Finger 0 stays down and now steers straight ahead while finger 1 does the rest.
    Move(kLeftThumb + Vector2(0, 0.1f));

    Press(kRightThumb, 1);
    Release(kRightThumb, 1);
    EXPECT_FALSE(runner.IsBoosted());
    // One tap does nothing; the second press starts the sprint at once, without waiting for its
    // release.
    Press(kRightThumb, 1);
    EXPECT_TRUE(runner.IsBoosted());

    bool jukedLeft = false;
    // The flag starts as false, so finding it true proves both that the event came and that it
    // said left.
    Match().BallHolder()->m_onJuke.Add(&m_owner, [&jukedLeft](bool left) { jukedLeft = left; });
    Move(kRightThumb - Vector2(0.1f, 0), 1);
    EXPECT_TRUE(runner.IsJuking());
    EXPECT_TRUE(jukedLeft);
    Release(kRightThumb, 1);
    ASSERT_TRUE(StepUntil([&] { return !runner.IsJuking(); }, 3));

    Step();
    // The juke used up the last touch, so the dive is a fresh press followed by a swipe up.
    Press(kRightThumb, 1);
    Move(kRightThumb + Vector2(0, 0.15f), 1);
    EXPECT_TRUE(runner.IsDiving());
}

TEST_F(Controls, TheSprintHintShowsUntilASprintLastsLongEnoughToCountAndTheCountIsKept) {
    LineUp(kRunPlay);
    Match().TacklesEnabled = false;
    TapField();
    ASSERT_TRUE(StepUntilState(Runner, 5));
    for (const auto& defender : Match().OpponentPlayers()) defender->GetTransform()->SetPosition({-20, 0, 45});
    const KW::Frontend::UIDataDictionary& pad =
        *Find<SkillsGestureControlArea>().GetComponent<KW::Frontend::UIDataDictionary>();
    const Brim::Player& runner = *Match().BallHolder();
    Step();
    // A player who has never sprinted is shown the hint at once.
    EXPECT_EQ(pad.GetVariable("show_sprint_tutorial"), Value(true));

    // One sprint is shorter than what counts, so the taps go on until one has.
    double sprinted = 0;
    Press(kRightThumb, 1);
    Release(kRightThumb, 1);
    for (int tap = 0; tap < 6; ++tap) {
        Press(kRightThumb, 1);
        Release(kRightThumb, 1);
        ASSERT_TRUE(runner.IsBoosted()) << tap;
        // Time is added before each step and only while the boost is on, so the sum is sprinting
        // time and not the time between taps. Eight steps after each of six taps make 48 samples.
        for (int step = 0; step < 8; ++step, Step()) sprinted += runner.IsBoosted() ? Time::DeltaTime() : 0;
    }
    ASSERT_GT(sprinted, TutorialParams::Instance()->m_sprintTimeToRegister);
    // The sprint is counted once it is over, so the hint is read one step after the boost has
    // ended.
    ASSERT_TRUE(StepUntil([&] { return !runner.IsBoosted(); }, 2));
    Step();
    EXPECT_EQ(pad.GetVariable("show_sprint_tutorial"), Value(false));

    // The pad keeps the count once it is put away, at the end of the run.
    ASSERT_TRUE(FinishPlay());
    // Six boosting taps ran together into one sprint, hence 1 and not 6.
    EXPECT_EQ(KW::PerPlayerPrefs::GetInt("sprint_tutorial:num_sprints"), 1);
}

TEST_F(Controls, TwoWellTimedTapsKickAFieldGoalInEitherDirection) {
    const KickControls& kick = Find<KickControls>();
    for (const int quarter : {0, 1}) {
        LineUpFieldGoal(quarter);
        EXPECT_TRUE(Shows("marker is in the green"));
        TapWhen([&] { return std::abs(kick.GetAimLerp(true)) < 0.7f; });
        EXPECT_EQ(State(), GoalSnap);
        TapField();
        EXPECT_EQ(kick.KickPhase(), KickControls::eKickPhase::Power) << "a bounce of the finger is ignored";
        TapWhen([&] { return kick.GetPowerLerp() >= 1; });
        EXPECT_TRUE(StepUntilState(FieldGoalSuccess, 15)) << quarter;
        // The same total is expected in both directions, so the second line-up has to start from a
        // score of nought.
        EXPECT_EQ(Match().PlayerScore(), Game::FIELD_GOAL_PTS);
    }
}

TEST_F(Controls, AKickMissesWhenAimedWideOrLeftWithoutPower) {
    const KickControls& kick = Find<KickControls>();
    LineUpFieldGoal(0);
    TapWhen([&] { return std::abs(kick.GetAimLerp()) > 1.5f; });
    // The second wait also accepts a locked kick, since an aim this wide may leave no power to
    // wait for.
    TapWhen([&] { return kick.KickPhase() == KickControls::eKickPhase::Locked || kick.GetPowerLerp() >= 1; });
    EXPECT_TRUE(StepUntilState(FieldGoalFail, 15));

    LineUpFieldGoal(0);
    TapWhen([&] { return std::abs(kick.GetAimLerp(true)) < 0.7f; });
    // The aim is good, but no second tap follows: the kick has to go off by itself and fall short.
    EXPECT_TRUE(StepUntilState(FieldGoalFail, 15));
}

TEST_F(Controls, OnASegmentedBarAWorseAimAsksForMorePower) {
    GoalKickSettings& settings = MatchSetup().GameplayConfig->m_goalKickSettings;
    // A curve with the same value at both ends is flat, so the limits below do not depend on where
    // it is read.
    const auto level = [](float value) { return Curve::Linear(0, value, 1, value); };
    settings = {true, level(0.2f), level(0.5f), level(0.8f), level(0.5f), level(0.7f), level(0.9f)};
    const KickControls& kick = Find<KickControls>();
    const auto variables = kick.GetComponent<KW::Frontend::UIDataDictionary>();
    // The slider runs from 0 to 1 with its middle as the perfect aim, so 0.5 gives an error of 0
    // and either end gives 1. A slider at 0.675 gives 0.35.
    const auto aimError = [&] { return std::abs(2 * variables->GetFloat("horiz_slider") - 1); };

    LineUpFieldGoal(0);
    // An error near 0.35 lies between the limits 0.2 and 0.5, which is segment 1 counting from
    // nought, and its power threshold is the middle one, 0.7.
    TapWhen([&] { return std::abs(aimError() - 0.35f) < 0.05f; });
    EXPECT_EQ(kick.AimSegmentHit, 1);
    EXPECT_FLOAT_EQ(variables->GetFloat("vert_threshold"), 0.7f);
    ASSERT_TRUE(FinishPlay());

    LineUpFieldGoal(0);
    // This is beyond the last aim limit of 0.8, so no segment is hit and the kick locks without a
    // power phase.
    TapWhen([&] { return aimError() > 0.92f; });
    EXPECT_EQ(kick.KickPhase(), KickControls::eKickPhase::Locked);
    EXPECT_TRUE(StepUntilState(FieldGoalFail, 15));
}

TEST_F(Controls, ALessonsKickRefusesBadTapsAndCannotMiss) {
    KickControls& kick = Find<KickControls>();
    int refusals = 0;
    kick.m_kickPhaseFailed.Add(&m_owner, [&refusals] { ++refusals; });
    kick.CantFailMode = true;
    LineUpFieldGoal(0);
    // Tapped straight away, before the marker has come into the green: the tap is counted as
    // refused and the aim phase goes on.
    TapField();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(kick.KickPhase(), KickControls::eKickPhase::Aim);

    // Only the aim is tapped. With no tap for the power the kick still has to succeed, and the
    // mode has to switch itself off afterwards.
    TapWhen([&] { return std::abs(kick.GetAimLerp(true)) < 0.9f; });
    EXPECT_TRUE(StepUntilState(FieldGoalSuccess, 30));
    EXPECT_FALSE(kick.CantFailMode);
}

}  // namespace
}  // namespace Tests
