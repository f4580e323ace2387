/*
 * Plays staged matches and checks what the presentation makes of them: which state its graph is
 * in, which camera is live, and what the players, lights, scores and music do as a result. The
 * match's state changes drive the graph, the graph picks the shots, and the camera manager cuts or
 * blends to them, so most tests change the match, let frames pass and then read the far end of
 * that chain. Some call the graph's owner directly to reach a shot without playing up to it.
 * Settings for the match are made before it starts, as the staging reads them.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/graph/StateMachine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Frame.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/utils/SceneObjectUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/audio/MusicManager.h"
#include "framework/presentation/camera/CameraManager.h"
#include "framework/presentation/camera/TimelineManager.h"
#include "framework/presentation/camera/VirtualCamera.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/ball/TouchdownParticles.h"
#include "game/match/hud/ScoreWidget.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/InGameFSM.h"
#include "game/match/presentation/cameras/TouchdownTimeline.h"
#include "tests/game/match/rules/StagedMatchTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using enum ePlayState;

// Adds to the staged match a way to read the presentation's graph, to test a point against the
// live picture, and to let time go by.
class Presentation : public StagedMatchTest {
protected:
    // Needs the presentation to exist. Tests that start the flow themselves therefore check
    // Instance() first while they wait.
    static Engine::StateMachine& Graph() { return *InGameFSM::Instance()->m_inGamefsm; }

    static bool IsInView(Engine::Vector3 point) {
        // Viewport coordinates run from 0 to 1 across the picture, and z is the distance ahead of
        // the camera. The test on z matters because a point behind the camera can also project
        // into the rectangle.
        const Engine::Vector3 seen = Engine::Camera::Main()->WorldToViewportPoint(point);
        return seen.z > 1 && Engine::Rect{0, 0, 1, 1}.Contains({seen.x, seen.y});
    }

    // The condition never holds, so the wait always runs its full time, and its result says
    // nothing.
    void Pass(double seconds) {
        (void)StepUntil([] { return false; }, seconds);
    }
};

TEST_F(Presentation, KeepsTheLineUpAndThenTheBallInViewAllOverTheField) {
    StartStagedMatch();
    for (const int quarter : {0, 1}) {
        for (const int scrimmage : {-47, 0, 46}) {
            SCOPED_TRACE(testing::Message() << "quarter " << quarter << ", yard line " << scrimmage);
            SetDown({.quarter = quarter, .scrimmage = scrimmage, .target = 50});
            Pass(0.1);
            // Within about 37 degrees of the way the play goes, so the camera looks downfield
            // whichever way that is.
            EXPECT_GT(glm::dot(Engine::Camera::Main()->GetTransform()->Forward(), Match().PlayDirection), 0.8f);
            for (const auto& player : Match().FriendlyPlayers()) EXPECT_TRUE(IsInView(player->Position()));

            Match().StartSnap();
            // The wait is for the ball to leave the view, so running out of time is the pass: it
            // was in view at every check for 2.5 s.
            EXPECT_FALSE(StepUntil([] { return !IsInView(Match().m_ball->Position()); }, 2.5));
        }
    }
}

TEST_F(Presentation, TheLineUpIsFramedAfreshWhenTheLineOrThePictureChanges) {
    StartStagedMatch();
    Engine::Camera& camera = *Engine::Camera::Main();
    const auto place = [&] { return std::pair{camera.GetTransform()->Position(), camera.fieldOfView}; };
    SetDown({.scrimmage = 0, .target = 50});
    Pass(0.5);
    // Taken after half a second, when the framing is at rest. The comparisons below are exact, so
    // a camera still easing into place would fail them.
    const auto held = place();

    // Each change moves the camera, and undoing it brings the camera back to the very same place.
    const std::pair<const char*, std::function<void(bool)>> changes[] = {
        {"a narrower picture", [&](bool on) { camera.viewport = {0, 0, on ? 0.5f : 1, 1}; }},
        {"another line", [&](bool on) { SetDown({.scrimmage = on ? 20 : 0, .target = 50}); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change(true);
        Pass(0.1);
        EXPECT_NE(place(), held);
        for (const auto& player : Match().FriendlyPlayers()) EXPECT_TRUE(IsInView(player->Position()));
        change(false);
        Pass(0.1);
        // An exact match shows that the framing is worked out from the line and the picture alone,
        // and gathers no drift from the changes before it.
        EXPECT_EQ(place(), held);
    }
}

TEST_F(Presentation, TheRunnerCameraTurnsAsTheBallCrossesTheField) {
    StartStagedMatch();
    SetDown({.target = 50});
    Pass(0.1);
    HandTo(Match().SnapReceiver(), Runner);
    const auto yawWithBallAt = [&](float x) {
        // The ball is put at the same depth each time, so x alone can account for a difference in
        // yaw. The second that follows lets the camera come round.
        MoveHolder(10, x);
        Pass(1);
        return Engine::YawAngle(Engine::Camera::Main()->GetTransform()->Rotation());
    };
    const float right = yawWithBallAt(15);
    EXPECT_GT(std::abs(Engine::DeltaAngle(yawWithBallAt(-15), right)), 5);
    // Back on the first side it finds the first angle again: the yaw depends on where the ball is
    // and not on how it got there.
    EXPECT_NEAR(yawWithBallAt(15), right, 1);
}

TEST_F(Presentation, TheMatchOverLeavesTheMusicBehindTheCrowd) {
    StartStagedMatch();
    const Engine::AudioSource& music = *KW::Audio::MusicManager::Instance()->MusicSource();
    const auto passive = Engine::Assets::Load<Engine::AudioMixerGroup>("Audio/Mixer/PassiveMusic");
    // Checked beforehand, as otherwise the last line could pass without the music having been
    // moved at all.
    EXPECT_NE(music.outputGroup, passive);
    InGameFSM::Instance()->MatchOver(true);
    ASSERT_TRUE(StepUntil([] { return Graph().ActiveStateName() == "Outro"; }));
    EXPECT_EQ(music.outputGroup, passive);
}

TEST_F(Presentation, StartsTheMatchAfterTheIntroAndTheWait) {
    using enum ePreMatchEvent;
    MatchSetup().m_cameraSetup.m_introEvent = "ON_INTRO";
    // A reference to the setup's own list, because the test follows the list as the presentation
    // works through it.
    auto& events = MatchSetup().PreMatchEvents = {Intro, Wait};
    Flow().SendFlowEvent("ON_GAME");

    ASSERT_TRUE(StepUntil([] { return InGameFSM::Instance() && Graph().ActiveStateName() == "Intro"; }));
    // The intro has been taken off the list and the wait has been swapped for its active form,
    // which then stays until someone removes it.
    ASSERT_TRUE(StepUntil([&] { return events == std::vector{ActivelyWaiting}; }));
    Pass(1);
    EXPECT_EQ(State(), None);

    // Clearing the list is what ends the wait. The match has to leave its None state within a
    // second.
    events.clear();
    EXPECT_TRUE(StepUntil([] { return State() != None; }, 1));
}

TEST_F(Presentation, TheLiveDialogCountsDownAndThenStartsTheMatch) {
    MatchSetup().PreMatchEvents = {ePreMatchEvent::PvpDialog};
    Flow().SendFlowEvent("ON_GAME");
    ASSERT_TRUE(StepUntil([] { return InGameFSM::Instance() && Graph().ActiveStateName() == "PvpDialog"; }));
    // Without another player the count is the whole ten seconds.
    Pass(8);
    EXPECT_EQ(State(), None);
    // Eight seconds have gone, so three more cover the end of a ten second count.
    EXPECT_TRUE(StepUntil([] { return State() != None; }, 3));
}

TEST_F(Presentation, AnIgnoredStateKeepsItsCameraUntilItIsFaked) {
    StartStagedMatch();
    SetDown({.target = 10});
    InGameFSM::Instance()->IgnoredPlayStates = {Snap};
    Match().StartSnap();
    // The match has moved on to the snap, but the graph was not told and still stands in the state
    // before it.
    EXPECT_EQ(Graph().ActiveStateName(), "Prep");

    // Snap is still on the ignored list here: a faked state goes through in spite of it.
    InGameFSM::Instance()->FakePlayState(Snap);
    EXPECT_TRUE(KW::CameraManager::CameraManager::Instance()->IsCameraActive("Snap"));
}

TEST_F(Presentation, OnlyATouchdownByACelebrationDiveIsTakenForOneAndAnIgnoredStateSaysNothing) {
    StartStagedMatch();
    const auto isCelebrationDive = [] { return Graph().Variables().Get("is_celebration_dive"); };
    SetDown({.scrimmage = 45, .target = 50});
    HandTo(Match().SnapReceiver(), Runner);
    Brim::Player& scorer = *Match().BallHolder();
    // The kind of dive is the only thing that differs from the second touchdown below, so the
    // variable must come from it.
    scorer.Dive(Match().PlayDirection, 0, eDive::CelebrationDive, eSpecialPlayerType::None);
    Match().ChangeState(Touchdown);
    EXPECT_EQ(isCelebrationDive(), Engine::Value(true));

    InGameFSM::Instance()->IgnoredPlayStates = {ConversionChoice};
    Match().ChangeState(ConversionChoice);
    // Still true because the ignored state did not touch the variable. Had it been reported, the
    // value would have been worked out afresh, as the timeout's is below.
    EXPECT_EQ(isCelebrationDive(), Engine::Value(true));
    InGameFSM::Instance()->IgnoredPlayStates.clear();
    Match().ChangeState(Timeout);
    EXPECT_EQ(isCelebrationDive(), Engine::Value(false));

    // A plain dive into the end zone is no celebration.
    SetDown({.scrimmage = 45, .target = 50});
    HandTo(Match().SnapReceiver(), Runner);
    // The same run and the same score with an ordinary dive. The variable was false before this,
    // so it must also not be set by the touchdown alone.
    Match().BallHolder()->Dive(Match().PlayDirection, 0, eDive::DiveWithBall, eSpecialPlayerType::None);
    Match().ChangeState(Touchdown);
    EXPECT_EQ(isCelebrationDive(), Engine::Value(false));
}

TEST_F(Presentation, TheLowCelebrationShotHasStreamersOnlyWhileItIsLive) {
    StartStagedMatch();
    KW::CameraManager::CameraManager& cameras = *KW::CameraManager::CameraManager::Instance();
    // Looks the object up anew at each call, so it tells whether the streamers can be found at
    // that moment.
    const auto streamers = [] { return static_cast<bool>(Engine::SceneObject::Find("TouchdownLowAngle/Streamers")); };
    EXPECT_FALSE(streamers());
    InGameFSM::Instance()->OnTouchdownCamera("TouchdownLowAngle");
    EXPECT_TRUE(cameras.IsCameraActive("TouchdownLowAngle"));
    EXPECT_TRUE(streamers());
    // Another shot of the same celebration is enough to end them; the play need not move on.
    InGameFSM::Instance()->OnTouchdownCamera("TouchdownCloseUp");
    EXPECT_FALSE(streamers());
}

TEST_F(Presentation, TheFloodlightsHalosLookAtTheCameraFromEveryShot) {
    StartStagedMatch();
    KW::CameraManager::CameraManager& cameras = *KW::CameraManager::CameraManager::Instance();
    const Engine::Handle<Engine::SceneObject> halos = Engine::SceneObject::Find("Halos");
    ASSERT_TRUE(halos);
    ASSERT_EQ(halos->GetTransform()->ChildCount(), 8);
    // The line-up looks down the field, and the low shot up at the stands from the end zone.
    for (const char* shot : {"", "TouchdownLowAngle"}) {
        SCOPED_TRACE(shot);
        // The empty name stands for the line-up, which is already showing and needs no call.
        if (*shot) InGameFSM::Instance()->OnTouchdownCamera(shot);
        Pass(0.5);
        // They turn only in frames that are drawn.
        Engine::Frame::SetDrawing(true);
        // One drawn frame is enough to turn them, and drawing goes off again so that the remaining
        // steps run as before. The eye is read after the frame, from where the camera stood for
        // it.
        Step();
        Engine::Frame::SetDrawing(false);
        const Engine::Vector3 eye = cameras.Camera()->GetTransform()->Position();
        for (int index = 0; index < halos->GetTransform()->ChildCount(); ++index) {
            const Engine::Transform& halo = *halos->GetTransform()->GetChild(index);
            // A halo's forward axis points away from the eye, along the line from the camera
            // through the halo. The limit allows less than one degree.
            EXPECT_GT(glm::dot(halo.Forward(), Engine::Normalized(halo.Position() - eye)), 0.9999f) << index;
        }
    }
}

TEST_F(Presentation, TheScoresDimWhileAKickIsInTheAir) {
    StartStagedMatch();
    const auto isDimmed = [] {
        const auto scores =
            Engine::SceneObject::FindFirst<ScoreWidget>()->GetComponent<KW::Frontend::UIDataDictionary>();
        return scores->GetVariable("fade_down_scores") == Engine::Value(true);
    };
    SetDown({.scrimmage = 40, .target = 50});
    // A touchdown comes first, because the kick under test is the conversion that follows it.
    RunTo(53);
    ASSERT_EQ(Next(), ConversionChoice);
    Choose(Game::eUiChoice::OnePointConversion);
    // Two frames are given before each reading, so that the change of state can reach the widget's
    // data.
    Step(2);
    EXPECT_FALSE(isDimmed());
    Match().StartSnap();
    // The kick has to wait for the snap to arrive: until then the snap receiver does not hold the
    // ball.
    ASSERT_TRUE(StepUntil([] { return Match().BallHolder() == Match().SnapReceiver(); }, 10));
    Match().KickTo(Match().PlayDirection * 70.0f, false);
    ASSERT_TRUE(StepUntilState(GoalKicked, 2));
    Step(2);
    EXPECT_TRUE(isDimmed());
    ASSERT_TRUE(FinishPlay());
    Step(2);
    EXPECT_FALSE(isDimmed()) << "once the kick is over";
}

TEST_F(Presentation, TheOutroHasFireworksOnlyForAWin) {
    StartStagedMatch();
    int fireworks = 0;
    // Counts each burst asked for, which shows that a win brings exactly one and not merely some.
    TouchdownParticlesManager::Instance()->m_emit.Add(&m_owner, [&] { ++fireworks; });
    // A losing camera is named but no losing event, and the loss below settles on the plain
    // "Outro" and not on "Intro".
    MatchSetup().m_cameraSetup = {
        .m_outroWinEvent = "ON_OUTRO", .m_outroWinCamera = "Goal", .m_outroLoseCamera = "Intro"};

    const auto settlesOn = [this](const char* id) {
        return StepUntil([id] { return KW::CameraManager::CameraManager::Instance()->GetActiveCameraId() == id; }, 3);
    };
    InGameFSM::Instance()->MatchOver(false);
    EXPECT_TRUE(settlesOn("Outro"));
    EXPECT_EQ(fireworks, 0);

    // The loss has been shown by now, so the burst counted after this can only come from the win.
    Match().IncrementPlayerScore(6);
    InGameFSM::Instance()->MatchOver(true);
    EXPECT_TRUE(settlesOn("Goal"));
    EXPECT_EQ(fireworks, 1);
}

TEST_F(Presentation, TheOutrosCameraWaitsForTheClosingFlightToLand) {
    StartStagedMatch();
    const auto cameras = KW::CameraManager::CameraManager::Instance();
    Graph().SendEvent("ON_ENDOFGAME");
    Step();
    // The flight must be under way when the match is declared over, or there would be nothing for
    // the outro to wait for.
    ASSERT_TRUE(cameras->IsTransitioning());
    InGameFSM::Instance()->MatchOver(true);
    Step(5);
    // The last of the active cameras is the one being moved to, so the call made in mid-flight has
    // not replaced the stadium yet.
    EXPECT_EQ(cameras->GetActiveCameras().back()->Id(), "Stadium") << "still flying to the stadium's wide shot";
    ASSERT_TRUE(StepUntil([&] { return cameras->GetActiveCameras().back()->Id() == "Outro"; }, 3));
    EXPECT_TRUE(cameras->IsTransitioning()) << "blends from the stadium's shot, rather than cutting";
}

// A player who taps through a team's celebration moves the match on while its low shot is still cut to, on every
// frame. The play that follows, or the final whistle after a touchdown on the last play, ends it: the shot neither
// looks for a scorer who has gone with the players, nor keeps the camera from the next shot.
TEST_F(Presentation, MovingOnFromATouchdownEndsItsCelebration) {
    // Set before the match starts, since the script is chosen by then.
    MatchSetup().GameScriptId = "pvp";
    StartStagedMatch();
    const auto cameras = KW::CameraManager::CameraManager::Instance();
    const auto timelines = KW::CameraManager::TimelineManager::Instance();
    const auto shown = [&] { return cameras->GetActiveCameras().back()->Id(); };
    // After the last play, the results open in the next frame and call for their outro, which takes over as the flight
    // to the stadium's shot lands, two seconds on.
    const struct {
        bool isLastPlay;
        ePlayState next;
        std::vector<std::string> shots;
    } cases[] = {{false, Prep, {"Prep"}}, {true, EndOfGame, {"Stadium", "Outro"}}};
    // Both cases run in one match and in this order: the first leaves it at the next line-up,
    // ready for another touchdown, while the second ends it.
    for (const auto& play : cases) {
        SCOPED_TRACE(Engine::EnumName(play.next));
        // The clock is emptied before the run, so that the touchdown falls on the last play and
        // the match ends after it.
        if (play.isLastPlay) Match().State().SetTimeRemaining(0);
        RunTo(53);
        ASSERT_EQ(State(), Touchdown);
        // The scorer's own celebration gives way to a team's, started as his would be.
        const auto own = timelines->GetComponentsInChildren<Engine::TimelineDirector>();
        // Waits until one is really playing. Stopping them earlier would let the scorer's own
        // celebration start later, on top of the team's.
        ASSERT_TRUE(StepUntil([&] { return std::ranges::any_of(own, &Engine::TimelineDirector::IsPlaying); }, 5));
        for (const auto& timeline : own) timeline->Stop();
        // The match cannot be moved on to its end while the opponent's turn is still being played
        // out, so that is waited for with a generous limit.
        if (play.isLastPlay) ASSERT_TRUE(StepUntil([] { return !Match().IsAsyncOpponentPlaying; }, 150));
        const PlayerHandle scorer = Match().BallHolder();
        const auto team = timelines->GetTimeline("TeamDance");
        // The cast is set before the timeline is started: the scorer, his figure and two team
        // mates.
        team->GetComponent<TouchdownTimeline>()->InitTimeline(scorer,
                                                              scorer->GetComponentInChildren<Engine::Animator>(), 2);
        InGameFSM::Instance()->OnTouchdownTimeline("TeamDance", "TouchdownCloseUp");
        // Just over two seconds in, the timeline has reached its low shot, which is the one that
        // could hold on to the camera.
        ASSERT_TRUE(StepUntil([&] { return team->CurrentTime() > 2.1f; }, 3));
        ASSERT_EQ(shown(), "TouchdownLowAngle");

        ASSERT_EQ(Next(), play.next);
        // As the results do.
        if (play.isLastPlay) Match().HidePlayers();
        // The shot that follows is cut to at once, and the celebration never takes the camera back.
        std::vector<std::string> shots{shown()};
        for (double time = 0; time < 2.5; time += FrameTime) {
            Step();
            // Records changes only, so a shot that holds gives one entry. If the celebration took
            // the camera back, "TouchdownLowAngle" would appear in the list and break the match
            // with the expected shots. The loop's 2.5 s outlast the flight of two.
            if (shown() != shots.back()) shots.push_back(shown());
        }
        EXPECT_EQ(shots, play.shots);
        // Out of sight is not enough: a timeline still running could call for its shot again.
        EXPECT_TRUE(team->IsIdle());
    }
}

// The cast of a celebration: the rig under the cameras, the scorer, the first of his side with a figure, skipping
// him, and the part of a player that a track names after him.
TEST_F(Presentation, ACelebrationCastsTheRigTheScorerHisTeamMatesAndTheirParts) {
    StartStagedMatch();
    const auto object = InstantiateXml(R"(
        <Object>
          <TimelineDirector>
            <tracks>
              <CameraControlTrack name="Camera"/>
              <AnimationTrack name="Camera"/>
              <AnimationTrack name="Player0"/><AnimationTrack name="Player1"/><AnimationTrack name="Player2"/>
              <AnimationTrack name="Player3"/><AnimationTrack name="Player4"/>
              <TimelineTrack name="Player1:Popper"><clips><ControlClip/></clips></TimelineTrack>
              <TimelineTrack name="Player3:Popper"><clips><ControlClip/></clips></TimelineTrack>
              <TimelineTrack name="Player2:Trophy"><clips><ControlClip/></clips></TimelineTrack>
              <TimelineTrack name="Popper"><clips><ControlClip/></clips></TimelineTrack>
            </tracks>
          </TimelineDirector>
          <TouchdownTimeline/>
        </Object>)");
    // One frame lets the new object bind the tracks that need no cast, such as the camera's rig.
    Step();
    const Engine::TimelineDirector& timeline = *object->GetComponent<Engine::TimelineDirector>();
    // Tracks are read by their place in the list above: 0 and 1 are the cameras, 2 to 6 are
    // Player0 to Player4, 7 to 9 are the parts of Player1, Player3 and Player2, and 10 is the part
    // with no player. Adding a track in between shifts every number below.
    const auto animator = [&](int track) { return timeline.tracks[track].As<Engine::AnimationTrack>()->animator; };
    const auto shown = [&](int track) { return timeline.tracks[track]->clips[0].As<Engine::ControlClip>()->object; };
    const auto figure = [](const PlayerHandle& player) { return player->GetComponentInChildren<Engine::Animator>(); };
    const auto popper = [](const PlayerHandle& player) {
        return KW::SceneObjectUtils::FindChildTransform(player->GetTransform(), "Popper", true)->GetSceneObject();
    };
    const auto rig = Engine::SceneObject::Find("CelebrationRig")->GetComponent<Engine::Animator>();
    EXPECT_EQ(animator(1), rig);
    const auto sweep = KW::CameraManager::TimelineManager::Instance()->GetTimeline("Leap")->FindTrack("Camera");
    EXPECT_EQ(sweep.As<Engine::AnimationTrack>()->animator, rig) << "the match's own";

    const PlayerList& side = Match().FriendlyPlayers();
    // Taken from the middle of the side on purpose, so that the cast has to step over him.
    const PlayerHandle& scorer = side[1];
    // The count is of team mates and leaves out the scorer, so 3 fills Player0 to Player3.
    object->GetComponent<TouchdownTimeline>()->InitTimeline(scorer, figure(scorer), 3);
    const PlayerHandle cast[] = {scorer, side[0], side[2], side[3]};
    // Player0 is the scorer, side[1], and the others follow in the side's order without him: 0, 2
    // and 3.
    for (int index = 0; index < 4; ++index) EXPECT_EQ(animator(2 + index), figure(cast[index])) << index;
    // Player4 is beyond a cast of four, so his track is left with no figure.
    EXPECT_FALSE(animator(6));
    EXPECT_TRUE(side[0]->PartOfTeamCelebrationSupport && side[3]->PartOfTeamCelebrationSupport);
    EXPECT_FALSE(side[4]->PartOfTeamCelebrationSupport);
    EXPECT_EQ(shown(7), popper(side[0]));
    EXPECT_EQ(shown(8), popper(side[3]));
    EXPECT_FALSE(shown(9)) << "he has no such part";
    EXPECT_FALSE(shown(10)) << "a track that names no player";

    // A smaller cast leaves nobody's part to the one who is not in it.
    object->GetComponent<TouchdownTimeline>()->InitTimeline(scorer, figure(scorer), 2);
    EXPECT_EQ(shown(7), popper(side[0]));
    // With two team mates Player3 has nobody, and the part found for him by the first call must be
    // cleared, or side[3]'s popper would still be run.
    EXPECT_FALSE(shown(8));
}

// The close-up stages its shot as it is cut to: the scorer and the rig on a spot kept short of the back of the end
// zone and in from the sideline, his supporters beside him, everyone else out of the end zone and a step away.
TEST_F(Presentation, TheCloseUpStagesTheScorerHisSupportersAndClearsTheOthersAway) {
    MatchSetup().GameScriptId = "pvp";
    StartStagedMatch();
    const Field& field = *Match().m_field;
    const Engine::Vector3 along = Match().PlayDirection;
    const PlayerList& side = Match().FriendlyPlayers();
    RunTo(53);
    ASSERT_EQ(State(), Touchdown);
    // The scorer's own celebration has cut to the close-up by then.
    const auto cameras = KW::CameraManager::CameraManager::Instance();
    // Waited for so that the scorer's own cut to this shot cannot come later and stage the players
    // a second time, after they have been placed by hand.
    ASSERT_TRUE(StepUntil([&] { return cameras->IsCameraActive("TouchdownCloseUp"); }, 5));
    const PlayerHandle scorer = Match().BallHolder();
    ASSERT_TRUE(scorer);
    // Sets the player's own position and his object's together, so that the two agree whichever
    // one the staging reads.
    const auto placeAt = [&](const PlayerHandle& player, Engine::Vector3 position) {
        player->CurrentPos = position;
        player->GetTransform()->SetPosition(position);
    };
    // Too deep and too wide on purpose, so that both limits on the spot come into play.
    placeAt(scorer, along * 53.0f + Engine::Vector3(20, 0, 0));
    // Any team mate will do except the scorer, who could be side[2] himself. He is marked by hand
    // because no timeline has been cast here.
    const PlayerHandle& supporter = side[side[2] == scorer ? 3 : 2];
    supporter->PartOfTeamCelebrationSupport = true;
    const PlayerHandle& deep = Match().OpponentPlayers()[0];
    // Three metres inside the end zone, so he has to be moved out. The next one stands well short
    // of it.
    placeAt(deep, along * (field.m_distanceToEndZone + 3) + Engine::Vector3(4, 0, 0));
    const PlayerHandle& outside = Match().OpponentPlayers()[1];
    const Engine::Vector3 outsideAt = along * 30.0f + Engine::Vector3(-6, 0, 0);
    placeAt(outside, outsideAt);

    // The shot is already live, but snapping to it stages it again, now with the players where
    // they have just been put.
    cameras->SnapToCamera("TouchdownCloseUp");
    Step();

    // The limits themselves: a fifth of the way from the goal line to the end line, and three
    // quarters of the way from the middle to the sideline. Measuring along the play keeps this
    // right for either direction.
    const float spotZ = field.m_distanceToEndZone + (field.m_halfLength - field.m_distanceToEndZone) * 0.2f;
    const Engine::Vector3 spot = Engine::Vector3(field.m_halfWidth * 0.75f, 0, 0) + along * spotZ;
    const auto rig = Engine::SceneObject::Find("CelebrationRig")->GetTransform();
    for (const auto& [transform, who] :
         {std::pair{scorer->GetTransform(), "scorer"}, {rig, "rig"}, {supporter->GetTransform(), "supporter"}}) {
        EXPECT_LT(Engine::Distance(transform->Position(), spot), 0.3f) << who;
        // All three face the way the play went, within about eight degrees.
        EXPECT_GT(glm::dot(transform->Forward(), along), 0.99f) << who;
    }
    EXPECT_FALSE(supporter->PartOfTeamCelebrationSupport) << "the mark is for one celebration";

    // Out of the end zone by five to 24 metres more than he stood in it, and then a metre further from the spot.
    const float cleared = field.m_distanceToEndZone - glm::dot(deep->Position(), along);
    // The margin of 1.3 m is the final step of one metre, whose direction depends on where he
    // landed, and 0.3 m of slack as for the others.
    EXPECT_GT(cleared, 5 - 1.3f);
    EXPECT_LT(cleared, 24 + 1.3f);
    // One who stood outside it only steps a metre away.
    EXPECT_LT(Engine::Distance(outside->Position(), outsideAt + Engine::Normalized(outsideAt - spot)), 0.3f);
}

}  // namespace
}  // namespace Tests
