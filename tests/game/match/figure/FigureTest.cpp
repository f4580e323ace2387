/*
 * Checks how a player's model follows what the match does with him: poses and travel, effects such
 * as sweat, trails and skids, celebrations, kits and levels of detail. Most tests stage a match,
 * set a down, then either let play run or raise a player's events directly, and read the result
 * from his animator, particle systems or materials. Some state is shared beyond one player, such
 * as the tweaks, the trail switches and the kits kept by number, so several tests put it back or
 * free it. The first tests cover the gaits and the idle draw without a match.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/assets/Assets.h"
#include "engine/core/Time.h"
#include "engine/graph/StateMachine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/render/mesh/LodGroup.h"
#include "engine/render/mesh/SkinnedMeshRenderer.h"
#include "engine/scene/Frame.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/core/utils/SceneObjectUtils.h"
#include "framework/presentation/camera/CameraManager.h"
#include "framework/presentation/camera/TimelineManager.h"
#include "framework/presentation/camera/VirtualCamera.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/match/Ground.h"
#include "game/match/ball/Ball.h"
#include "game/match/figure/CelebrationManager.h"
#include "game/match/figure/IdleManager.h"
#include "game/match/figure/PlayerAnimation.h"
#include "game/match/figure/PostPlayMood.h"
#include "game/match/figure/WeightedDraw.h"
#include "game/match/figure/effects/FootstepTrail.h"
#include "game/match/figure/kits/LiveryCustomizer.h"
#include "game/match/players/Player.h"
#include "game/match/presentation/InGameFSM.h"
#include "game/match/presentation/cameras/CameraEffects.h"
#include "game/match/presentation/cameras/TouchdownTimeline.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/matchsetup/teams/TeamData.h"
#include "tests/game/match/rules/StagedMatchTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;

// Searches by name below the figure and gives back nothing when there is no such child, which
// trailOf further down relies on. Callers that use the result straight away are asking for
// something that must be on the model.
Handle<Transform> Bone(const Handle<Transform>& figure, const char* name) {
    return KW::SceneObjectUtils::FindChildTransform(figure, name, true);
}

using Gaits = EngineTest;

// The model stays in place, so a foot planted on the ground has to travel backwards under it at
// the speed that the animator is told. What is left after adding the two is the slip.
TEST_F(Gaits, KeepAPlantedFootStill) {
    const Handle<SceneObject> model =
        InstantiateXml(R"(<Instance of="Models/Player"><Animator controller="Match/Figure/Controller"/></Instance>)");
    const Handle<Animator> animator = model->GetComponent<Animator>();
    const Handle<Transform> foot = Bone(model->GetTransform(), "L_Foot");
    for (const Vector3& velocity :
         {Vector3(0, 0, 1.5f), {0, 0, 3}, {0, 0, 6}, {0, 0, 9}, {0, 0, -4}, {4.5f, 0, 0}, {-7, 0, 0}}) {
        animator->SetFloat("lateral_speed", velocity.x);
        animator->SetFloat("move_speed", velocity.z);
        // The left foot is under the hips as a cycle starts.
        animator->Play("Move", 0, 0.96f);
        // Applies the pose at 0.96 of the cycle without letting time pass, so that the foot's
        // starting place is the right one.
        animator->Evaluate(0);
        const Vector3 before = foot->Position();
        // 0.08 of a cycle, from 0.96 on, takes the pose across the loop's seam to 0.04 of the
        // next.
        const float seconds = animator->CurrentState().length * 0.08f;
        animator->Evaluate(seconds);
        // At 3 m/s forwards a planted foot goes back at 3 m/s, and the sum is zero; a slip below
        // 12 percent, here 0.36 m/s, passes.
        const Vector3 slip = Flat(foot->Position() - before) / seconds + velocity;
        EXPECT_LT(Length(slip), 0.12f * Length(velocity)) << velocity.x << " " << velocity.z;
    }
}

using IdleDraw = EngineTest;

TEST_F(IdleDraw, PassesOverWhatWeighsNothingAndFallsBackOnTheFirstUsable) {
    // No weight is not the same as a weight of zero: a clip of zero weight can still be the
    // fallback, while an unusable one is taken just when nothing else is left.
    constexpr std::optional<float> kUnusable;
    const std::pair<std::vector<std::optional<float>>, int> cases[] = {
        {{kUnusable, 0, 2, kUnusable}, 2},  // the only weight
        {{kUnusable, 0, 0}, 1},             // nothing weighs anything: the first usable
        {{0, 0, kUnusable}, 0},
        {{kUnusable, kUnusable}, 1},  // nothing usable: the last
    };
    // The draw is random, so a case is repeated to catch a choice that was right by luck.
    for (const auto& [weights, expected] : cases)
        for (int i = 0; i < 20; ++i) EXPECT_EQ(WeightedDraw(weights), expected) << expected;
}

TEST_F(IdleDraw, DrawsInProportionToTheWeights) {
    int heavier = 0;
    for (int i = 0; i < 400; ++i) heavier += WeightedDraw({1, std::nullopt, 3}) == 2;
    // The third entry has 3 of the total weight of 4, so about 300 of 400 draws should be its own.
    // The bounds lie more than five standard deviations of about 8.7 away, which makes a failure
    // by chance very rare.
    EXPECT_GT(heavier, 250);
    EXPECT_LT(heavier, 350);
}

/// Counts the turns that the idle manager gives it, two seconds apart.
class CountedFidget final : public Component, public IIdleState {
public:
    void PlayIdle() override { ++turns; }
    // The shortest and longest wait are equal, so the pause is two seconds and the test can count
    // on it.
    float MinWaitTime() const override { return 2; }
    float MaxWaitTime() const override { return 2; }

    int turns = 0;
};
ENGINE_REGISTER(CountedFidget);

using IdleTurns = EngineTest;

TEST_F(IdleTurns, AClipChosenOftenLosesATenthOfItsWeightEachTimeUntilItsStateRestsFiveSeconds) {
    const auto idles = Spawn<IdleManager>("Idles");
    // Asks for a base weight of 1 that loses 0.1 of itself with each pick: two picks leave 0.9 ×
    // 0.9 = 0.81.
    const auto weightOf = [&](const char* state, int clip) { return idles->GetIdleWeight(state, clip, 1, 0.1f); };
    idles->SetIdle("Idle", 1);
    idles->SetIdle("Idle", 1);
    EXPECT_FLOAT_EQ(weightOf("Idle", 1), 0.81f);
    EXPECT_FLOAT_EQ(weightOf("Idle", 0), 1);
    EXPECT_FLOAT_EQ(weightOf("Huddle", 1), 1) << "each state keeps its own count";

    // The five seconds run from the state's last pick, not from the clip's own. Clip 0 is picked
    // at second 4, so at 8 just 4 have passed and clip 1 still weighs 0.81; at 9.5 it is 5.5 and
    // the count is gone.
    StepSeconds(4);
    idles->SetIdle("Idle", 0);
    StepSeconds(4);
    EXPECT_FLOAT_EQ(weightOf("Idle", 1), 0.81f) << "a pick of another clip put the rest off";
    StepSeconds(1.5);
    EXPECT_FLOAT_EQ(weightOf("Idle", 1), 1);
}

TEST_F(IdleTurns, OneWaitingPlayerOfAStateFidgetsATurnAndTheNextWaitsOutHisPause) {
    const auto idles = Spawn<IdleManager>("Idles");
    const auto first = Spawn<CountedFidget>("First"), second = Spawn<CountedFidget>("Second");
    const auto elsewhere = Spawn<CountedFidget>("Elsewhere");
    idles->QueueIdle("Idle", first.As<IIdleState>());
    idles->QueueIdle("Idle", first.As<IIdleState>());
    idles->QueueIdle("Idle", second.As<IIdleState>());
    idles->QueueIdle("Huddle", elsewhere.As<IIdleState>());
    // Adds the two of the same state together, since which of them goes first is not part of the
    // rule.
    const auto turns = [&] { return std::pair(first->turns + second->turns, elsewhere->turns); };

    Step(2);
    EXPECT_EQ(turns(), std::pair(1, 1)) << "one a turn in each state";
    // 1.5 s lies within the two-second pause and the next second goes beyond it, so the turn comes
    // between the two checks.
    StepSeconds(1.5);
    EXPECT_EQ(turns(), std::pair(1, 1));
    StepSeconds(1);
    EXPECT_EQ(turns(), std::pair(2, 1));
    EXPECT_EQ(std::pair(first->turns, second->turns), std::pair(1, 1)) << "one queued twice keeps one place";
    // Both have had their turn, and a turn takes a player out of the queue until he is queued
    // again.
    StepSeconds(3);
    EXPECT_EQ(turns(), std::pair(2, 1)) << "nobody waits any more";
}

struct Figure : StagedMatchTest {
    Figure() {
        StartStagedMatch();
        SetDown({.target = 10});
    }

    // Layer 0 carries the stances and whole-body states such as Move; Pocket, Throw and StopTurn
    // are looked for on layer 1, so a test has to name the layer that it means.
    static std::string_view StateOf(const PlayerHandle& player, int layer = 0) {
        return player->GetComponentInChildren<Animator>()->CurrentState(layer).name;
    }
    // The shared material is the very one that the kits hand out, so kits can be compared by
    // identity rather than by look.
    static Ref<Material> KitOf(const PlayerHandle& player) {
        return player->GetComponentInChildren<SkinnedMeshRenderer>()->SharedMaterial();
    }
};

TEST_F(Figure, DivesTravelAsFarAsTheMatchExpectsAndEndOnHisFeet) {
    const std::pair<eDive, float> distances[] = {{eDive::DiveWithBall, Player::DIVE_CATCH_DISTANCE},
                                                 {eDive::CelebrationDive, Player::DIVE_CATCH_DISTANCE_CELEBRATION_FLIP},
                                                 {eDive::Tackle, 0}};
    for (const auto& [dive, distance] : distances) {
        SetDown({.target = 10});
        const PlayerHandle player = Match().GetPlayer(eRole::wr);
        player->PlayStarted();
        const Vector3 start = player->Position();
        // He dives against the world's forward axis, which is why the expected place is start
        // minus forward times the distance. A tackle's distance is 0: he has to end where he was.
        player->Dive(-Axis::Forward, 0, dive, eSpecialPlayerType::None);
        StepSeconds(1.1);
        EXPECT_LT(Distance(player->Position(), start - Axis::Forward * distance), 0.05f) << EnumName(dive);
        // Move is the state of one back on his feet. The 1.1 s above cover the travel alone;
        // getting up may take up to 1.5 s more.
        EXPECT_TRUE(StepUntil([&] { return StateOf(player) == "Move"; }, 1.5)) << EnumName(dive);
    }
}

TEST_F(Figure, AJukeStepsAside) {
    const PlayerHandle player = Match().GetPlayer(eRole::wr);
    player->PlayStarted();
    StepSeconds(0.3);
    const float start = player->Position().x;
    player->Juke(-Axis::Right);
    StepSeconds(0.8);
    EXPECT_NEAR(player->Position().x - start, -2.6f, 0.3f);
}

TEST_F(Figure, AJukeUnderTheStickCutsAsideAndKeepsItsDirectionToTheEnd) {
    for (const float side : {1.0f, -1.0f}) {
        SetDown({.target = 10});
        const PlayerHandle carrier = Match().GetPlayer(eRole::wr);
        HandTo(carrier, ePlayState::Runner);
        carrier->PlayStarted();
        Match().SetMoveDir(Match().PlayDirection);
        StepSeconds(0.6f);
        const Vector3 start = carrier->Position();
        const Vector3 aside = carrier->GetTransform()->Right() * side;
        // As the controls do: after the step, before the animators.
        Object swipe;
        // Runs once: the handler takes itself off again by the same key. It has to, as both the
        // key and the direction are locals that would be gone in the next round.
        Match().m_onPostUpdate.Add(&swipe, [&] {
            carrier->Juke(aside);
            Match().m_onPostUpdate.Remove(&swipe);
        });
        StepSeconds(0.3f);
        EXPECT_TRUE(carrier->IsJuking()) << side;
        StepSeconds(0.5f);
        EXPECT_FALSE(carrier->IsJuking()) << side;
        EXPECT_GT(glm::dot(carrier->Position() - start, aside), 2.4f) << side;
        // He still has to be running upfield at more than 5 m/s: a juke moves him aside without
        // costing him his run.
        EXPECT_GT(glm::dot(carrier->Velocity, Match().PlayDirection), 5) << side;
        // Lets go of the stick, so that the next round starts without it.
        Match().CancelManualMove();
    }
}

TEST_F(Figure, HisFigureRunsAtHisPaceAlongHisFacingAndIsToldToTurnRightRound) {
    const PlayerHandle carrier = Match().GetPlayer(eRole::wr);
    const Handle<Animator> animator = carrier->GetComponentInChildren<Animator>();
    HandTo(carrier, ePlayState::Runner);
    carrier->PlayStarted();
    Match().SetMoveDir(Match().PlayDirection + Axis::Right);
    StepSeconds(0.6f);
    // Turned into the model's own space, z is the pace along his facing and x the pace to his
    // side, which is what the two animator values are compared with. Running diagonally gives both
    // something to show.
    const Vector3 velocity = animator->GetTransform()->InverseTransformDirection(carrier->Velocity);
    EXPECT_GT(velocity.z, 3);
    // As his last step left him, before the frame's pose turned him on by a hair.
    EXPECT_NEAR(animator->GetFloat("move_speed"), velocity.z, 0.05f);
    EXPECT_NEAR(animator->GetFloat("lateral_speed"), velocity.x, 0.05f);

    Match().SetMoveDir(-Match().PlayDirection - Axis::Right);
    // The new direction is the exact opposite of the old, a turn of 180 degrees, so a value beyond
    // 170 of either sign is due within a tenth of a second.
    EXPECT_TRUE(StepUntil([&] { return std::abs(animator->GetFloat("quick_turn_angle")) > 170; }, 0.1));
    Match().CancelManualMove();
}

TEST_F(Figure, HisFigureStandsInTheFirstStepInWhichHeDoesNotMove) {
    const PlayerHandle player = Match().GetPlayer(eRole::wr);
    const Handle<Animator> animator = player->GetComponentInChildren<Animator>();
    player->HeadforPos(player->CurrentPos + Match().PlayDirection * 20.0f + Axis::Right * 5.0f);
    StepSeconds(0.6f);
    ASSERT_GT(animator->GetFloat("move_speed"), 1);

    player->FaceDir(player->CurrentPos + Axis::Right);
    // A single step, with exact zeros afterwards: a value that was smoothed down would still be
    // above zero here and the legs would run on the spot.
    Step();
    EXPECT_EQ(animator->GetFloat("move_speed"), 0);
    EXPECT_EQ(animator->GetFloat("lateral_speed"), 0);
}

TEST_F(Figure, OneWhoseFigureIsDestroyedRunsOnWithoutIt) {
    const PlayerHandle carrier = Match().GetPlayer(eRole::wr);
    HandTo(carrier, ePlayState::Runner);
    carrier->PlayStarted();
    // Removed at once instead of at the end of the frame, so the steps that follow run with no
    // figure to tell.
    carrier->GetComponent<PlayerAnimation>()->DestroyImmediate();
    Match().SetMoveDir(Match().PlayDirection);
    const Vector3 start = carrier->CurrentPos;
    StepSeconds(0.5f);
    EXPECT_GT(Distance(carrier->CurrentPos, start), 1);
    Match().CancelManualMove();
}

TEST_F(Figure, EachTakesTheStanceOfHisRoleAndTheQuarterbackThrows) {
    const PlayerHandle quarterback = Match().GetPlayer(eRole::qb);
    EXPECT_EQ(StateOf(Match().GetLinesmenBallHolder()), "ThreePoint");
    EXPECT_EQ(StateOf(quarterback), "Shotgun");
    Match().RunningPlayHandoff = false;
    Match().StartSnap();
    ASSERT_TRUE(StepUntil([&] { return StateOf(quarterback, 1) == "Pocket"; }, 3));
    quarterback->SetIsAiming(true);
    StepSeconds(0.3);
    // The hand that carries the ball has to be raised to throwing height, above 1.55 m.
    EXPECT_GT(quarterback->m_ballParent->Position().y, 1.55f);
    Match().PassToAngle({20, 0, 20}, 30, Match().m_gravity, false, eSpecialPlayerType::None);
    Step(2);
    EXPECT_EQ(StateOf(quarterback, 1), "Throw");
}

TEST_F(Figure, AScorerCelebratesAndTheCelebrationEnds) {
    RunTo(52);
    ASSERT_EQ(State(), ePlayState::Touchdown);
    // Any of the match's timelines may be the one chosen, so they are all watched.
    const auto timelines = KW::CameraManager::TimelineManager::Instance()->GetComponentsInChildren<TimelineDirector>();
    const auto isCelebrating = [&] {
        return std::ranges::any_of(timelines, [](const auto& timeline) { return timeline->IsPlaying(); });
    };
    EXPECT_TRUE(StepUntil(isCelebrating, 5));
    EXPECT_TRUE(StepUntil([&] { return !isCelebrating(); }, 5));
}

TEST_F(Figure, EachIsSparedOffScreenAfterHisResetPoseButAScorersCentrepieceAnimatesUnseen) {
    using enum Animator::eCullingMode;
    const auto boundsFollowUnseen = [](const PlayerHandle& player) {
        const auto renderers = player->GetComponentsInChildren<SkinnedMeshRenderer>(true);
        // The check for an empty list matters: all_of is true of no renderers at all.
        return !renderers.empty() &&
               std::ranges::all_of(renderers, [](const auto& renderer) { return renderer->updateWhenOffscreen; });
    };
    for (const PlayerHandle& player : Match().FriendlyPlayers()) {
        EXPECT_EQ(player->GetComponentInChildren<Animator>()->cullingMode, CullUpdateTransforms) << player->GetName();
        EXPECT_FALSE(boundsFollowUnseen(player)) << player->GetName();
    }
    RunTo(52);
    ASSERT_EQ(State(), ePlayState::Touchdown);
    const PlayerHandle scorer = Match().LastBallHolder;
    ASSERT_TRUE(scorer);
    const Handle<Animator> animator = scorer->GetComponentInChildren<Animator>();
    // Until he scores, his animator is spared work while off screen. The centrepiece has to go on
    // unseen, and his renderers' bounds with it, or he could be judged by where his body was
    // before and be left out.
    EXPECT_TRUE(StepUntil([&] { return animator->cullingMode == AlwaysAnimate; }, 5));
    EXPECT_TRUE(boundsFollowUnseen(scorer));
}

TEST_F(Figure, TheStrafeTimerCountsTheStepsSinceHisLastStrafeTransition) {
    const PlayerHandle receiver = Match().GetPlayer(eRole::wr);
    const PlayerAnimation& figure = *receiver->GetComponent<PlayerAnimation>();
    // Starts out as if his last transition were long past.
    EXPECT_GE(figure.StrafeTransitionTimer(), PlayerAnimation::STRAFE_TRANSITION_TIME);
    receiver->m_onStrafeTransition.Raise(true);
    EXPECT_EQ(figure.StrafeTransitionTimer(), 0);
    Match().StartSnap();
    StepSeconds(0.5f);
    // The tolerance is two fixed steps, for the steps at either end of the half second.
    EXPECT_NEAR(figure.StrafeTransitionTimer(), 0.5f, 2 * Engine::Time::FixedDeltaTime());
}

TEST_F(Figure, AFeintsChangeOfDirectionTellsHisModelItsAngleAndAtLeastHalfHisRunningPace) {
    const PlayerHandle receiver = Match().GetPlayer(eRole::wr);
    const Handle<Animator> animator = receiver->GetComponentInChildren<Animator>();
    const float halfPace = 0.5f * receiver->Stats->RunSpeed();
    const Vector3 forward = animator->GetTransform()->Forward();
    // Standing still, his speed of 0 is lifted to half his running pace; at full pace his own
    // speed is kept, as it is the greater.
    for (const float speed : {0.f, 2 * halfPace}) {
        SCOPED_TRACE(speed);
        receiver->Velocity = forward * speed;
        receiver->m_onDirectionChangeFake.Raise(35);
        EXPECT_EQ(animator->GetFloat("direction_change_angle"), 35);
        EXPECT_TRUE(animator->GetBool("direction_change_fake"));
        EXPECT_NEAR(animator->GetFloat("last_move_speed"), std::max(speed, halfPace), 1e-4f);
    }
}

TEST_F(Figure, AScorerClosesHisCelebrationFacingTheCameraInAPoseThatTheNextPlayWaitsFor) {
    RunTo(52);
    ASSERT_EQ(State(), ePlayState::Touchdown);
    const PlayerHandle scorer = Match().BallHolder();
    ASSERT_TRUE(StepUntil([&] { return StateOf(scorer) == "CentrepieceCut"; }, 6));
    const std::string camera = InGameFSM::Instance()->m_inGamefsm->Variables().Get("touchdown_camera").ToString();
    EXPECT_TRUE(camera == "TouchdownCloseUp" || camera == "TouchdownLowAngle") << camera;

    // Whichever shot is cut to, he turns to it.
    InGameFSM::Instance()->OnTouchdownCamera(camera == "TouchdownCloseUp" ? "TouchdownLowAngle" : "TouchdownCloseUp");
    ASSERT_TRUE(StepUntil([&] { return StateOf(scorer) == "Centrepiece"; }, 1));
    StepSeconds(0.3);
    const Vector3 lens = KW::CameraManager::CameraManager::Instance()->Camera()->GetTransform()->Position();
    // 0.8 allows about 37 degrees between his facing and the direction to the lens, measured flat
    // on the ground.
    EXPECT_GT(glm::dot(scorer->Forward(), Normalized(Flat(lens - scorer->Position()))), 0.8f);
    EXPECT_EQ(State(), ePlayState::Touchdown) << "the pose is cut short";
}

TEST_F(Figure, AReceiverAtTheEndOfAStopRouteTurnsToFaceHisQuarterback) {
    const PlayerHandle receiver = Match().GetPlayer(eRole::wr);
    Match().RunningPlayHandoff = false;
    Match().StartSnap();
    StepSeconds(2);
    const Vector3 toQuarterback = Flat(Match().SnapReceiver()->Position() - receiver->Position());
    // Makes sure that he has something to turn through: below 0.5 he faces more than 60 degrees
    // away from the quarterback. At the end 0.9 leaves him within about 26.
    ASSERT_LT(glm::dot(receiver->Forward(), Normalized(toQuarterback)), 0.5f);
    receiver->GetComponentInChildren<Animator>()->SetTrigger("stop_turn_for_catch");
    ASSERT_TRUE(StepUntil([&] { return StateOf(receiver, 1) == "StopTurn"; }, 0.5));
    StepSeconds(0.3);
    // The direction is worked out afresh, since either of them may have moved meanwhile.
    EXPECT_GT(
        glm::dot(receiver->Forward(), Normalized(Flat(Match().SnapReceiver()->Position() - receiver->Position()))),
        0.9f);
}

// A scorer of a kind that a celebration has its own version for plays that version; any other plays the plain one.
// Every version that the players' controller lists is a timeline of the match.
TEST_F(Figure, AScorerOfAKindWithHisOwnVersionOfTheCelebrationPlaysIt) {
    using enum eSpecialPlayerType;
    const AnimData both{.Timeline = "Leap", .Variations = static_cast<eAnimVariations>(3)};  // Luminous and Orvane
    const AnimData plain{.Timeline = "Salute"};
    const struct {
        const AnimData& data;
        eSpecialPlayerType scorer;
        const char* timeline;
    } cases[] = {{both, Orvane, "Leap_Orvane"}, {both, Luminous, "Leap_Luminous"}, {both, Legends, "Leap"},
                 {both, None, "Leap"},          {plain, Orvane, "Salute"},         {plain, Luminous, "Salute"}};
    for (const auto& expected : cases)
        EXPECT_EQ(expected.data.TimelineFor(expected.scorer), expected.timeline) << EnumName(expected.scorer);

    const auto timelines = KW::CameraManager::TimelineManager::Instance();
    const std::vector<AnimData>& listed = CelebrationManager::Instance()->m_data;
    ASSERT_FALSE(listed.empty());
    int versions = 0;
    for (const AnimData& data : listed) {
        for (const eSpecialPlayerType kind : {None, Luminous, Orvane}) {
            const std::string name = data.TimelineFor(kind);
            // Counts the names that differ from the plain one. If no celebration had a version of
            // its own, the loop would pass without having tested any.
            versions += name != data.Timeline;
            EXPECT_TRUE(timelines->GetTimeline(name)) << name;
        }
    }
    EXPECT_GT(versions, 0) << "no celebration has a version of its own";
}

TEST_F(Figure, TeamMatesWhoJoinACelebrationStandClearOfTheScorer) {
    const PlayerList side = Match().FriendlyPlayers();
    const auto timeline = KW::CameraManager::TimelineManager::Instance()->GetTimeline("TeamCheer");
    timeline->GetComponent<TouchdownTimeline>()->InitTimeline(side[0], side[0]->GetComponentInChildren<Animator>(), 3);
    timeline->Play();
    StepSeconds(0.5);
    for (int mate = 1; mate <= 3; ++mate)
        EXPECT_GT(Distance(side[mate]->Position(), side[mate]->StartPos()), 1.5f) << mate;
}

TEST_F(Figure, EachDiveOrFallPlaysItsOwnAnimationAndHeGetsUpInItsTime) {
    const PlayerHandle player = Match().GetPlayer(eRole::wr);
    const Handle<Animator> animator = player->GetComponentInChildren<Animator>();
    // The step's end is reported to the figure by hand through this interface, so that the
    // recovery time is exactly what the row says and no match step runs it down.
    IPlayerFigure& figure = *player->GetComponent<PlayerAnimation>();
    using enum Brim::Player::eDive;
    const struct {
        Brim::Player::eDive dive;
        bool forwards;
        const char* trigger;
        bool onGround;
        float getUpAt;
    } cases[] = {{Tackle, true, "tackle", false, 2},
                 {Tackled, true, "fall_forwards", true, 2},
                 {Tackled, false, "fall_backwards", true, 3.8f},
                 {GrappleFail, false, "fall_backwards", true, 3.8f},
                 {Shockwave, false, "fall_over_shoulder", true, 2},
                 {DiveWithBall, true, "dive_with_ball", false, 2},
                 {BlockedDive, true, "blocked_dive", false, 3.8f},
                 {CelebrationDive, true, "celebration_dive", false, 2},
                 {SwatDiveLeft, true, "dive_left", false, 2}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << EnumName(row.dive) << (row.forwards ? " forwards" : " backwards"));
        // Clears what the row before left in the animator, such as on_ground and stand_up.
        player->m_onResetPlayer.Raise(false, false);
        const Vector3 direction = player->Forward() * (row.forwards ? 1.f : -1.f);
        player->m_onDive.Raise(0.f, direction, row.dive, eSpecialPlayerType::None);
        EXPECT_TRUE(animator->GetBool(row.trigger));
        EXPECT_EQ(animator->GetBool("on_ground"), row.onGround);
        // False even for the dive with the ball, since the dive is raised as an event and he is
        // never handed one here.
        EXPECT_FALSE(animator->GetBool("has_ball"));
        EXPECT_EQ(animator->GetBool("is_manual_control"), row.dive == DiveWithBall);
        EXPECT_EQ(animator->GetBool("celebration_dive_active"), row.dive == CelebrationDive);

        // He gets up in the first step of his getting up in which he has less than that left to lie there.
        player->Plan = ePlan::StandUp;
        player->RecoveryTime = row.getUpAt + 0.01f;
        figure.StepEnded(0);
        EXPECT_FALSE(animator->GetBool("stand_up"));
        // The threshold is crossed from just above to just below: with 2, 2.01 s left keeps him
        // down and 1.99 s gets him up, which also clears on_ground.
        player->RecoveryTime = row.getUpAt - 0.01f;
        figure.StepEnded(0);
        EXPECT_TRUE(animator->GetBool("stand_up"));
        EXPECT_FALSE(animator->GetBool("on_ground"));
    }
    player->Plan = ePlan::None;
}

TEST_F(Figure, ASwatQuickTurnAndPropAreAskedOfHisModelAsTheyCome) {
    const PlayerHandle player = Match().GetPlayer(eRole::wr);
    const Handle<Animator> animator = player->GetComponentInChildren<Animator>();
    IPlayerFigure& figure = *player->GetComponent<PlayerAnimation>();

    // A swat plays fast enough to meet the ball, but no faster than four times.
    for (const auto [seconds, speed] : {std::pair{0.5f, 2.f}, {0.25f, 4.f}, {0.1f, 4.f}}) {
        // The speed is 1 divided by the seconds left: 0.5 gives 2 and 0.25 gives 4, while 0.1
        // would give 10 and is held at 4.
        player->m_onSwat.Raise(seconds, 30.f);
        EXPECT_FLOAT_EQ(animator->GetFloat("swat_speed"), speed) << seconds;
        EXPECT_FLOAT_EQ(animator->GetFloat("catch_angle"), 30) << seconds;
    }

    // A quick turn is one of more than 170 degrees, as he faces the way that he runs and still has a way to go.
    const Quaternion facing = player->OwnTransform().Rotation();
    const struct {
        float yaw, maxDistSquared;
        bool isFacingMotionDirection, isQuick;
    } turns[] = {{169.9f, 1, true, false},
                 {170.1f, 1, true, true},
                 {-170.1f, 1, true, true},
                 {170.1f, 0.009f, true, false},
                 {170.1f, 1, false, false}};
    for (const auto& turn : turns) {
        figure.TurningTowards(AngleAxis(turn.yaw, Axis::Up) * facing, turn.maxDistSquared,
                              turn.isFacingMotionDirection);
        // The angle is passed on whether or not the turn counts as quick; the flag alone depends
        // on the three conditions.
        EXPECT_NEAR(animator->GetFloat("quick_turn_angle"), turn.yaw, 1e-3f) << turn.yaw;
        EXPECT_EQ(animator->GetBool("quick_turn"), turn.isQuick)
            << turn.yaw << " " << turn.maxDistSquared << " " << turn.isFacingMotionDirection;
    }

    // A clip's event puts the towel in his hand until the next play; a prop that he has not got is nothing.
    PlayerAnimationProps& props = *player->GetComponentInChildren<PlayerAnimationProps>();
    const Handle<Transform> hand = Bone(player->GetTransform(), "L_Hand");
    const int held = hand->ChildCount();
    props.AddProp("umbrella");
    EXPECT_EQ(hand->ChildCount(), held);
    props.AddProp("towel");
    ASSERT_EQ(hand->ChildCount(), held + 1);
    // The new prop is the last child, at the index that was the count before. The handle is kept
    // to see the object go: it turns false once the towel is destroyed.
    const Handle<SceneObject> towel = hand->GetChild(held)->GetSceneObject();
    EXPECT_EQ(towel->Layer(), props.GetSceneObject()->Layer());
    player->m_onResetPlayer.Raise(false, false);
    Step(1);
    EXPECT_FALSE(towel);
}

TEST_F(Figure, TheSidesTakeTheEndOfAPlayDifferently) {
    using enum eIdleType;
    const Brim::Player& ours = *Match().FriendlyPlayers().at(0);
    const Brim::Player& theirs = *Match().OpponentPlayers().at(0);
    const struct {
        ePlayState state;
        int down, scrimmage;
        std::optional<eIdleType> ours, theirs;
        int gain = 0;
        bool isKickOff = false;
    } cases[] = {{ePlayState::FieldGoalSuccess, 0, 0, PositiveBig, Negative},
                 {ePlayState::Incomplete, 0, 0, Negative, Positive},
                 {ePlayState::Tackled, 0, 11, Positive, Negative},
                 {ePlayState::Tackled, 0, 36, PositiveBig, Negative},
                 {ePlayState::OutOfBounds, 2, 9, Negative, Positive},
                 {ePlayState::OutOfBounds, 2, 10, Neutral, Neutral},
                 {ePlayState::Intercept, 0, 0, std::nullopt, std::nullopt},
                 // A kick-off's return of more than 25 yards is judged by its gain; a shorter one as any other play.
                 {ePlayState::Tackled, 0, 0, Positive, Negative, 30, true},
                 {ePlayState::Tackled, 0, 0, PositiveBig, Negative, 60, true},
                 {ePlayState::OutOfBounds, 0, 0, Neutral, Neutral, 20, true}};
    for (const auto& expected : cases) {
        // Writes all four values for each row, so that none is left from the row before.
        Match().State().Down = expected.down;
        Match().State().ScrimmageYards = expected.scrimmage;
        Match().State().YardsImprovement = expected.gain;
        Match().State().IsKickOff = expected.isKickOff;
        // With the fixture's target at 10, ending at 9 on down 2 disappoints our side and pleases
        // theirs, while 10 leaves both neutral. An empty answer, as after an interception, means
        // that no idle type is chosen.
        EXPECT_EQ(TryGetPostPlayIdleStateType(ours, expected.state), expected.ours) << EnumName(expected.state);
        EXPECT_EQ(TryGetPostPlayIdleStateType(theirs, expected.state), expected.theirs) << EnumName(expected.state);
    }

    // A catch 25 m or more downfield of the throw is the catcher's own triumph, whichever side he is on; a shorter
    // one ends as any tackle does.
    Match().State().IsKickOff = false;
    Match().State().YardsImprovement = 0;
    Match().State().ScrimmageYards = 0;
    Ball& ball = *Match().m_ball;
    for (const auto [metres, mood] : {std::pair{25.f, PositiveBig}, {24.9f, Positive}}) {
        Match().BallCatcher = Match().OpponentPlayers().at(0);
        ball.FromPos = Vector3(0);
        ball.CatchPos = Match().PlayDirection * metres;
        EXPECT_EQ(TryGetPostPlayIdleStateType(theirs, ePlayState::Tackled), mood) << metres;
    }
    // Taken back, as a catcher left set would weigh in later answers.
    Match().BallCatcher = nullptr;
}

TEST_F(Figure, ABreakawayCarrierLooksBackAndTauntsOnlyWithTheTweaks) {
    const PlayerHandle carrier = Match().GetPlayer(eRole::wr);
    const PlayerHandle chaser = Match().OpponentPlayers().at(0);
    HandTo(carrier, ePlayState::Runner);
    carrier->BreakAwayClosestDefender = chaser;
    carrier->Velocity = chaser->Velocity = Vector3(0);
    const Handle<Animator> animator = carrier->GetComponentInChildren<Animator>();
    ClientTweakParams& tweaks = *ClientTweakParams::Instance();
    tweaks.m_breakawayTauntChance = 1;
    tweaks.m_breakawayTauntEndZoneDistanceMin = 0;
    tweaks.m_breakawayTauntEndZoneDistanceMax = 1000;
    tweaks.m_breakawayTauntDistanceMin = 1;
    tweaks.m_breakawayTauntDistanceMid = 5;
    tweaks.m_breakawayTauntDistanceMax = 10;
    // The chance is drawn here, so this has to come after the tweaks are set; with a chance of 1
    // the draw allows the taunt.
    carrier->GetComponent<PlayerAnimation>()->ResetChanceCanDoBreakawayTaunt(false);

    const struct {
        float gap;
        bool looks, taunts;
    } cases[] = {{0.5f, false, false}, {3, true, false}, {7, true, true}, {12, false, true}};
    // He looks back from 1 to 10 and taunts beyond 5: at 0.5 neither, at 3 the look alone, at 7
    // both, at 12 the taunt alone.
    for (const auto& expected : cases) {
        chaser->CurrentPos = carrier->CurrentPos - carrier->GetTransform()->Right() * expected.gap;
        carrier->AnnounceMove();
        EXPECT_EQ(animator->GetBool("defender_breakaway_taunt_look"), expected.looks) << expected.gap;
        EXPECT_EQ(animator->GetBool("defender_breakaway_taunt"), expected.taunts) << expected.gap;
        // The chaser is put on his left, against his right axis, and -1 turns the head that way.
        if (expected.looks) EXPECT_EQ(animator->GetFloat("defender_breakaway_head_look"), -1) << expected.gap;
    }

    // Without the tweak entry every carrier may taunt, but nothing says how far away: he does not.
    ClientTweakParams::Instance()->DestroyImmediate();
    // From here on the reference taken above refers to a destroyed object and must not be used.
    ASSERT_FALSE(ClientTweakParams::Instance());
    carrier->GetComponent<PlayerAnimation>()->ResetChanceCanDoBreakawayTaunt(false);
    carrier->AnnounceMove();
    EXPECT_FALSE(animator->GetBool("defender_breakaway_taunt_look"));
    EXPECT_FALSE(animator->GetBool("defender_breakaway_taunt"));
}

TEST_F(Figure, TheSignatureGlowFollowsTheCardWhenHeThrowsOrIsBroughtDown) {
    const PlayerHandle player = Match().GetPlayer(eRole::qb);
    const Handle<SkinnedMeshRenderer> glow = Bone(player->GetTransform(), "Glow")->GetComponent<SkinnedMeshRenderer>();
    const std::string variant = player->Stats->m_cardVariant;
    player->Stats->m_cardVariant = "signature";
    player->m_onPostThrown.Raise();
    EXPECT_TRUE(glow->IsEnabled());
    player->Stats->m_cardVariant = "";
    // The event reads the card afresh, so the glow that the throw switched on goes off with the
    // fall.
    player->m_onDive.Raise(0.f, Axis::Forward, eDive::Tackled, eSpecialPlayerType::None);
    EXPECT_FALSE(glow->IsEnabled());
    player->Stats->m_cardVariant = variant;
}

TEST_F(Figure, OnlyAFarPlayerIsOutlinedAndInHisOwnBuild) {
    const PlayerHandle player = Match().GetPlayer(eRole::wr);
    const Handle<SkinnedMeshRenderer> outline =
        Bone(player->GetTransform(), "Outline")->GetComponent<SkinnedMeshRenderer>();
    // The outline's shapes, in order, are those of these builds.
    const eBodyType builds[] = {eBodyType::Broad, eBodyType::Thin, eBodyType::Big, eBodyType::Regular};
    StepSeconds(1);  // The match cuts from its opening camera.
    for (const eBodyType build : {eBodyType::Regular, eBodyType::Big}) {
        player->Stats->m_bodyType = build;
        // The reset comes after the change of build, for the figure to take it over.
        player->m_onResetPlayer.Raise(false, false);
        for (const auto [metres, weight] : {std::pair{3.f, 0.f}, {150.f, 100.f}}) {
            const Handle<Transform> camera = Camera::Main()->GetTransform();
            // Puts him straight ahead of the camera, 3 m for the near case and 150 m for the far
            // one. Near, all four shapes weigh 0; far, the shape of his own build weighs 100,
            // index 3 for Regular and 2 for Big.
            player->CurrentPos = camera->Position() + camera->Forward() * metres;
            player->OwnTransform().SetPosition(player->CurrentPos);
            // The outline is shaped only in frames that are drawn.
            Frame::SetDrawing(true);
            Step();
            Frame::SetDrawing(false);
            for (int shape = 0; shape < 4; ++shape)
                EXPECT_FLOAT_EQ(outline->BlendShapeWeight(shape), builds[shape] == build ? weight : 0)
                    << EnumName(build) << " at " << metres << " m, shape " << shape;
        }
    }
}

TEST_F(Figure, OneOutOfBreathSweatsAtHisHipsUntilTheNextPlay) {
    // The carrier runs his breath out; one without the ball spends his last on a juke.
    for (const bool carries : {true, false}) {
        SetDown({.target = 10});
        const PlayerHandle player = Match().GetPlayer(eRole::wr);
        const Handle<Transform> hips = Bone(player->GetTransform(), "Hips");
        const Handle<ParticleSystem> sweat =
            Bone(player->GetTransform(), "Sweat(Clone)")->GetComponent<ParticleSystem>();
        if (carries) {
            HandTo(player, ePlayState::Runner);
            Match().SetMoveDir(Match().PlayDirection);
        } else {
            player->HeadforDirection(Match().PlayDirection);
        }
        player->PlayStarted();
        StepSeconds(0.3f);
        EXPECT_FALSE(sweat->IsEmitting()) << carries;

        // So little is left that the next effort empties it: a step of running for the carrier,
        // the juke for the other.
        player->Stamina = 1e-4f;
        if (!carries) player->Juke(-Axis::Right);
        StepSeconds(0.5f);
        EXPECT_EQ(player->Stamina, 0) << carries;
        ASSERT_TRUE(sweat->IsEmitting()) << carries;
        // Moves the sweat 10 m off on purpose; after one step it has to be back at his hips, which
        // shows that it is placed anew and does not just stay where it started.
        sweat->GetTransform()->SetPosition(hips->Position() + Axis::Right * 10.0f);
        Step(1);
        EXPECT_LT(Distance(Flat(sweat->GetTransform()->Position()), Flat(hips->Position())), 0.5f) << carries;
        if (carries) Match().CancelManualMove();

        // Setting the next down ends the sweat at once, with no step in between.
        SetDown({.target = 10});
        EXPECT_FALSE(sweat->IsEmitting()) << carries;
    }
}

TEST_F(Figure, AScorerOutOfBreathStopsSweatingAsHeScores) {
    const PlayerHandle carrier = Match().GetPlayer(eRole::wr);
    const Handle<ParticleSystem> sweat = Bone(carrier->GetTransform(), "Sweat(Clone)")->GetComponent<ParticleSystem>();
    HandTo(carrier, ePlayState::Runner);
    carrier->Stamina = 0;
    // The sweat is switched in answer to this event, so it is raised by hand instead of running
    // him until he is empty.
    carrier->m_onPostMove.Raise();
    ASSERT_TRUE(sweat->IsEmitting());
    Match().ChangeState(ePlayState::Touchdown);
    EXPECT_FALSE(sweat->IsEmitting());
    // Nor does he start again while the score stands.
    carrier->m_onPostMove.Raise();
    EXPECT_FALSE(sweat->IsEmitting());
}

TEST_F(Figure, ACarrierWhoSprintsLeavesATrailUntilHisSprintEnds) {
    // Taken from its pool, unlike the ball's own trail.
    const auto trailOf = [](const PlayerHandle& player) -> Handle<ParticleSystem> {
        // He may have no such child before he first sprints, hence the check.
        const Handle<Transform> trail = Bone(player->GetTransform(), "Trail(Clone)");
        return trail ? trail->GetComponent<ParticleSystem>() : nullptr;
    };
    // The second carrier has been on the field for a play without the ball.
    for (const eRole role : {eRole::wr, eRole::qb}) {
        SetDown({.target = 10});
        StepSeconds(0.5f);
        const PlayerHandle carrier = Match().GetPlayer(role);
        HandTo(carrier, ePlayState::Runner);
        Match().SetMoveDir(Match().PlayDirection);
        carrier->PlayStarted();
        StepSeconds(0.3f);
        // Running alone brings no trail. The second carrier matters here, since a play spent
        // without the ball must not have given him one either.
        EXPECT_FALSE(trailOf(carrier)) << EnumName(role);
        carrier->BoostRun();
        Step(2);
        ASSERT_TRUE(trailOf(carrier)) << EnumName(role);
        EXPECT_TRUE(trailOf(carrier)->IsEmitting()) << EnumName(role);
        EXPECT_TRUE(StepUntil([&] { return !carrier->IsBoosted(); }, 5)) << EnumName(role);
        Step(2);
        // The trail is still on him and has just stopped giving off particles, so it is asked for
        // emission, not for being there.
        EXPECT_FALSE(trailOf(carrier)->IsEmitting()) << EnumName(role);
        Match().CancelManualMove();
    }
}

TEST_F(Figure, ACarrierWhoTurnsSharplySkidsToTheSideOfHisTurnOnce) {
    const PlayerHandle carrier = Match().GetPlayer(eRole::wr);
    HandTo(carrier, ePlayState::Runner);
    // Standing, he faces one way for the last half second.
    StepSeconds(0.6f);
    const auto skid = [&](const char* side) {
        return Bone(carrier->GetTransform(), side)->GetComponent<ParticleSystem>();
    };
    const Handle<ParticleSystem> right = skid("SkidRight(Clone)"), left = skid("SkidLeft(Clone)");
    // Each move is seen at one time, so the first facing stays the oldest of the last half second.
    const float facing = EulerAngles(carrier->OwnTransform().Rotation()).y;
    const auto turnBy = [&](float degrees) {
        // Turns are measured from the first facing, not added up: the calls set him to +44.9, then
        // to -46, then to +46 degrees.
        carrier->OwnTransform().SetRotation(AngleAxis(facing + degrees, Axis::Up));
        carrier->m_onPostMove.Raise();
        return std::pair{right->IsEmitting(), left->IsEmitting()};
    };
    using Skids = std::pair<bool, bool>;
    EXPECT_EQ(turnBy(0), Skids(false, false));
    // 44.9 is still gentle and 46 is sharp, so the limit lies between them. Further down, the
    // gentle 10 ends the skid, and after that 60 to the other side starts a new one.
    EXPECT_EQ(turnBy(44.9f), Skids(false, false));
    // Turned to his left, the way he came lies to his right.
    EXPECT_EQ(turnBy(-46), Skids(true, false));
    // A sharp turn the other way while he still skids starts no second skid; a gentle one ends it.
    EXPECT_EQ(turnBy(46), Skids(true, false));
    EXPECT_EQ(turnBy(10), Skids(false, false));
    EXPECT_EQ(turnBy(60), Skids(false, true));
}

TEST_F(Figure, ASprintersTrailIsThatOfHisCardWhenItsFootstepsAreOn) {
    ClientTweakParams& tweaks = *ClientTweakParams::Instance();
    const std::array saved = {tweaks.m_luminousVisuals, tweaks.m_snowMenVisuals, tweaks.m_signatureVisuals};
    const std::vector<std::string> shakers = tweaks.m_ingameTweaks.m_sprintShakePlayerDefs;
    struct Case {
        const char* variant;
        bool footsteps;
        const char* trail;
        bool shakesCamera = false;
    };
    // A card on the sprint shake's list has a trail of its own, whatever else it is.
    for (const Case& row :
         {Case{"luminous", true, "TrailLuminous(Clone)"}, Case{"luminous", false, "Trail(Clone)"},
          Case{"snow_day", true, "TrailWinter(Clone)"}, Case{"signature", true, "TrailSignature(Clone)"},
          Case{"", true, "Trail(Clone)"}, Case{"luminous", true, "TrailKelvash(Clone)", true}}) {
        SetDown({.target = 10});
        const PlayerHandle carrier = Match().GetPlayer(eRole::wr);
        // Puts the row's variant in and keeps the old one, which goes back at the end of the
        // round.
        const std::string variant = std::exchange(carrier->Stats->m_cardVariant, row.variant);
        tweaks.m_ingameTweaks.m_sprintShakePlayerDefs.clear();
        // The list names players by their definition id. With him on it the trail is a different
        // one, although his card is luminous and its footsteps are on.
        if (row.shakesCamera) tweaks.m_ingameTweaks.m_sprintShakePlayerDefs.push_back(carrier->Stats->m_defId);
        // All three visuals are switched alike, so a row need not say which of them belongs to its
        // variant.
        for (SpecialPlayerVisuals* visuals :
             {&tweaks.m_luminousVisuals, &tweaks.m_snowMenVisuals, &tweaks.m_signatureVisuals})
            visuals->m_enableFootsteps = row.footsteps;
        HandTo(carrier, ePlayState::Runner);
        Match().SetMoveDir(Match().PlayDirection);
        carrier->PlayStarted();
        carrier->BoostRun();
        Step(2);
        const Handle<Transform> trail = Bone(carrier->GetTransform(), row.trail);
        ASSERT_TRUE(trail) << row.variant << " " << row.footsteps;
        EXPECT_TRUE(trail->GetComponent<ParticleSystem>()->IsEmitting()) << row.variant << " " << row.footsteps;
        // The last carry's trail, of another kind, has gone back to its pool.
        int trails = 0;
        // Counts the trails of any kind among his direct children. Two would mean that the one
        // from the round before was not given back.
        for (const Handle<Transform>& child : carrier->GetTransform()->Children())
            trails += child->GetComponent<ParticleSystem>() && child->GetName().starts_with("Trail");
        EXPECT_EQ(trails, 1) << row.variant << " " << row.footsteps;
        // He is brought down, and his trail stops, before the next play takes the players away.
        Match().CancelManualMove();
        Match().ChangeState(ePlayState::Tackled);
        Step(1);
        EXPECT_FALSE(trail->GetComponent<ParticleSystem>()->IsEmitting()) << row.variant << " " << row.footsteps;
        carrier->Stats->m_cardVariant = variant;
    }
    tweaks.m_ingameTweaks.m_sprintShakePlayerDefs = shakers;
    std::tie(tweaks.m_luminousVisuals, tweaks.m_snowMenVisuals, tweaks.m_signatureVisuals) =
        std::tuple(saved[0], saved[1], saved[2]);
}

TEST_F(Figure, AFigureTakenAwayInMidSprintLeavesATrailAgainWhenItNextSprints) {
    // Each play takes the figures back into their pool and out again, for whichever players it needs, while the
    // last carrier still sprints.
    for (int down = 0; down < 6; ++down) {
        SetDown({.target = 10});
        const PlayerHandle carrier = Match().GetPlayer(eRole::wr);
        HandTo(carrier, ePlayState::Runner);
        Match().SetMoveDir(Match().PlayDirection);
        carrier->PlayStarted();
        carrier->BoostRun();
        Step(2);
        // From the second round on, the reset has taken the figures away while the last carrier
        // still sprinted. Finding an emitting trail shows that a figure does not come back out of
        // the pool believing that it already has one.
        const Handle<Transform> trail = Bone(carrier->GetTransform(), "Trail(Clone)");
        ASSERT_TRUE(trail) << down;
        EXPECT_TRUE(trail->GetComponent<ParticleSystem>()->IsEmitting()) << down;
        Match().CancelManualMove();
    }
}

TEST_F(Figure, WithTheTrailSwitchedOffASprinterTakesNoTrailFromThePool) {
    FootstepTrail::Switches& switches = FootstepTrail::Shared();
    // Names the trail alone; the other switches take their defaults for the time being, and the
    // saved set goes back at the end.
    const FootstepTrail::Switches saved = std::exchange(switches, {.IsTrailEnabled = false});
    const PlayerHandle carrier = Match().GetPlayer(eRole::wr);
    HandTo(carrier, ePlayState::Runner);
    Match().SetMoveDir(Match().PlayDirection);
    carrier->PlayStarted();
    carrier->BoostRun();
    Step(2);
    // Without a sprint there would be no trail to begin with, and the loop below would pass for
    // the wrong reason.
    ASSERT_TRUE(carrier->IsBoosted());
    for (const Handle<Transform>& child : carrier->GetTransform()->Children())
        EXPECT_FALSE(child->GetName().starts_with("Trail")) << child->GetName();
    Match().CancelManualMove();
    switches = saved;
}

TEST_F(Figure, ASprinterPuffsTurfAtHisFootfallsOnlyWhileTheFootstepsAreOn) {
    FootstepTrail::Switches& switches = FootstepTrail::Shared();
    const FootstepTrail::Switches saved = switches;
    for (const bool isOn : {false, true}) {
        switches.IsFootstepEnabled = isOn;
        SetDown({.target = 10});
        const PlayerHandle carrier = Match().GetPlayer(eRole::wr);
        std::vector<Handle<ParticleSystem>> puffs;
        for (const Handle<Transform>& child : carrier->GetTransform()->Children())
            if (child->GetName() == "Footstep(Clone)") puffs.push_back(child->GetComponent<ParticleSystem>());
        // One puff for either foot, there before he sprints whether or not the footsteps are on;
        // the switch decides if they become active.
        ASSERT_EQ(puffs.size(), 2u);
        HandTo(carrier, ePlayState::Runner);
        Match().SetMoveDir(Match().PlayDirection);
        carrier->PlayStarted();
        StepSeconds(0.3f);
        carrier->BoostRun();
        Step(1);
        for (int foot = 0; foot < 2; ++foot)
            EXPECT_EQ(puffs[foot]->GetSceneObject()->ActiveSelf(), isOn) << isOn << " " << foot;
        bool puffed[2] = {false, false};
        float lowest = 1;
        const FootstepTrail& trail = *carrier->GetComponent<FootstepTrail>();
        int turns = 0;
        for (int step = 0; step < 60; ++step) {
            const bool wasLeft = trail.IsLeftFoot();
            // Noted before the step, to tell a puff that starts in it from one that was going
            // already.
            const bool wasPlaying[2] = {puffs[0]->IsPlaying(), puffs[1]->IsPlaying()};
            Step(1);
            bool started = false;
            for (int foot = 0; foot < 2; ++foot) {
                if (!puffs[foot]->IsPlaying()) continue;
                started |= !wasPlaying[foot];
                puffed[foot] = true;
                lowest = std::min(lowest, puffs[foot]->GetTransform()->Position().y);
            }
            // The foot turns over with each footfall that puffs, and never without one.
            if (trail.IsLeftFoot() != wasLeft) {
                ++turns;
                // A puff started again while it still plays does not look new, so one that is
                // playing is accepted too.
                EXPECT_TRUE(started || puffs[0]->IsPlaying() || puffs[1]->IsPlaying()) << step;
            }
        }
        for (int foot = 0; foot < 2; ++foot) EXPECT_EQ(puffed[foot], isOn) << isOn << " " << foot;
        // With the footsteps on, 60 steps must hold at least two footfalls; with them off there
        // must be fewer, and no puff may have played.
        EXPECT_EQ(turns >= 2, isOn) << turns;
        // A puff sits on the turf, not at the height of the foot.
        if (isOn) EXPECT_LE(lowest, 0.1f);
        Match().CancelManualMove();
    }
    switches = saved;
}

TEST_F(Figure, ASprintShakesTheCameraOnceForEachSprintOfThoseListed) {
    const PlayerHandle carrier = Match().GetPlayer(eRole::wr);
    ClientTweakParams& tweaks = *ClientTweakParams::Instance();
    tweaks.m_ingameTweaks.m_sprintShakePlayerDefs = {carrier->Stats->m_defId};
    tweaks.m_ingameTweaks.m_sprintShakeScale = 2;
    ShakeCamera& shake =
        *KW::CameraManager::CameraManager::Instance()->GetCamera("SprintShake")->GetComponent<ShakeCamera>();
    HandTo(carrier, ePlayState::Runner);
    Match().SetMoveDir(Match().PlayDirection);
    carrier->PlayStarted();
    StepSeconds(0.3f);

    const auto shakesOnSprint = [&] {
        // Zeroed first, so that finding the tweak's scale of 2 right after the boost shows that
        // this boost set it. A boost in the middle of a sprint leaves it at 0.
        shake.ScaleFactor = 0;
        carrier->BoostRun();
        return shake.ScaleFactor == 2;
    };
    EXPECT_TRUE(shakesOnSprint());
    StepSeconds(0.2f);
    EXPECT_FALSE(shakesOnSprint());
    // The sprint has to end before another one can shake the camera; the step after it lets the
    // end be noticed.
    EXPECT_TRUE(StepUntil([&] { return !carrier->IsBoosted(); }, 5));
    Step(1);
    EXPECT_TRUE(shakesOnSprint());
    Match().CancelManualMove();
}

TEST_F(Figure, PlayersReactToTheWhistleAndThenWalkOff) {
    const PlayerHandle player = Match().GetPlayer(eRole::wr);
    player->PlayStarted();
    RunTo(5);
    EXPECT_TRUE(StepUntil([&] { return StateOf(player) == "Reaction"; }, 3));
    // The reaction comes first, then he leaves. Move is also the state of one who stands, so the
    // plan to head for a place is what shows that he walks off.
    EXPECT_TRUE(StepUntil([&] { return StateOf(player) == "Move" && player->Plan == ePlan::HeadForPos; }, 5));
}

TEST_F(Figure, AfterAPassFallsIncompleteTheDefendersStopWhereTheyStandToReact) {
    // The thrown ball takes the eligible receivers with it, so the defenders have nobody to turn to.
    ThrowAway();
    ASSERT_EQ(State(), ePlayState::Incomplete);
    const PlayerHandle defender = Match().OpponentPlayers().at(0);
    ASSERT_TRUE(StepUntil([&] { return StateOf(defender) == "PostPlay"; }, 3));
    const Vector3 facing = defender->Forward();
    Step(1);
    EXPECT_EQ(defender->Plan, ePlan::FaceDir);
    EXPECT_EQ(defender->Velocity, Vector3(0));
    // 0.99 leaves about 8 degrees: over the step he must not have begun to turn.
    EXPECT_GT(glm::dot(defender->Forward(), facing), 0.99f);
}

TEST_F(Figure, KitsDifferBetweenTheSidesAndAreSharedByNumber) {
    const PlayerHandle ours = Match().FriendlyPlayers().at(0);
    EXPECT_GT(TeamParams::CalculateColorDifference(KitOf(ours)->MainColor(),
                                                   KitOf(Match().OpponentPlayers().at(0))->MainColor()),
              TeamParams::COLOR_DIFFERENCE_VALUE);

    const auto kit = [](int number) {
        return LiveryCustomizer::Instance()->GenerateKit(number, BrimStructure::eTeam::anvils,
                                                         TeamParams::eKitType::alt, true);
    };
    // Asking twice for the same number hands out the same material; another number, or the same
    // one after the kits are freed, gives a different one. The old kit is still held here when the
    // new one is compared with it, so the two cannot share an address.
    const Ref<Material> seven = kit(7);
    EXPECT_EQ(kit(7), seven);
    EXPECT_NE(kit(8), seven);
    // The kit and its baked texture are named after what they are kept by, for the renderer's own messages.
    EXPECT_EQ(seven->name, "anvils_alt_7");
    EXPECT_EQ(seven->MainTexture()->name, "anvils_alt_7");
    LiveryCustomizer::Instance()->FreeKitTextures();
    EXPECT_NE(kit(7), seven);

    // A player without a number is printed as two zeros rather than with a blank back.
    EXPECT_EQ(LiveryCustomizer::NumberText(LiveryCustomizer::NO_NUMBER, BrimStructure::eTeam::anvils), "00");
    EXPECT_EQ(LiveryCustomizer::NumberText(81, static_cast<BrimStructure::eTeam>(22)), "h1");
}

using KitsAhead = MatchTest;

TEST_F(KitsAhead, AreThoseThatThePlayersThenWearAndGoAloneIfTheMatchIsNotPlayed) {
    LiveryCustomizer& kits = *LiveryCustomizer::Instance();
    // Runs the routine a frame at a time and gives back the number of frames. The limit of 100
    // keeps a routine that does not end from hanging the test.
    const auto makeAhead = [&] {
        const RoutineHandle making = kits.StartRoutine(kits.GenerateMatchKits());
        int frames = 1;
        for (; making.IsRunning() && frames < 100; ++frames) Step();
        return frames;
    };
    std::vector<Ref<PlayerStats>> players = MatchSetup().PlayerTeam()->m_players;
    std::ranges::copy(MatchSetup().OpponentTeam()->m_players, std::back_inserter(players));
    const auto kitsOf = [&] {
        std::map<const PlayerStats*, Ref<Material>> worn;
        // Hands out the kit kept for a player, or makes it now if there is none. The result can
        // therefore mix kits made ahead with ones made on demand, and the two are told apart below
        // by freeing the first kind.
        for (const Ref<PlayerStats>& player : players) worn.emplace(player.Get(), kits.GenerateKit(*player));
        return worn;
    };

    // Made by itself and not by the routine, so it has to survive the freeing of those made ahead.
    const Ref<Material> onDemand = kits.GenerateKit(99, BrimStructure::eTeam::anvils, TeamParams::eKitType::alt, true);
    EXPECT_GT(makeAhead(), 2) << "a frame makes a few, not the whole of both sides";
    const auto madeAhead = kitsOf();
    kits.FreeKitsMadeAhead();
    EXPECT_EQ(kits.GenerateKit(99, BrimStructure::eTeam::anvils, TeamParams::eKitType::alt, true), onDemand);
    // Sets, since players of the same club, kit type and number share one kit, which must count
    // once.
    std::set<const Material*> kitsMade;
    std::set<const Material*> kitsFreed;
    for (const auto& [player, kit] : madeAhead) {
        kitsMade.insert(kit.Get());
        // The same material again means that this one was made on demand by kitsOf and kept. A
        // different one means that it had been freed, and then its baked texture must have been
        // cleared.
        if (kits.GenerateKit(*player) == kit) continue;
        kitsFreed.insert(kit.Get());
        EXPECT_TRUE(kit->MainTexture().As<RenderTexture>()->IsBlank()) << player->m_name;
    }
    ASSERT_GT(kitsMade.size(), 24u) << "the squads should have more kits than a match wears";
    EXPECT_EQ(kitsFreed.size(), 24u) << "about as many as a match wears are made ahead, the benches' when worn";

    kits.FreeKitTextures();
    // Makes them ahead a second time, now to see that a match started afterwards puts on these
    // very materials.
    makeAhead();
    const auto worn = kitsOf();
    StartMatch();
    ASSERT_FALSE(Match().Players().empty());
    for (const PlayerHandle& player : Match().Players())
        EXPECT_EQ(player->GetComponentInChildren<SkinnedMeshRenderer>()->SharedMaterial(), worn.at(player->Stats.Get()))
            << player->Stats->m_name;
}

TEST_F(Figure, AKitIsPrintedInTheFirstNumberStyleWhenTheGameDataNamesOneThatIsMissing) {
    TeamParams::Team& club =
        const_cast<TeamParams::Team&>(*TeamParams::Instance()->GetTeam(BrimStructure::eTeam::anvils));
    const TeamParams::PlayerNumber saved = club.m_homeNumber;
    for (const int style : {7, -1}) {
        club.m_homeNumber.m_style = style;
        // Neither 7 nor -1 names a style that exists. The number on the kit differs too, 17 and 9,
        // so the second round cannot be handed the kit of the first.
        const Ref<Material> kit = LiveryCustomizer::Instance()->GenerateKit(10 + style, BrimStructure::eTeam::anvils,
                                                                            TeamParams::eKitType::home, true);
        ASSERT_TRUE(kit) << style;
        EXPECT_EQ(kit->MainTexture()->name, kit->name) << style;
    }
    club.m_homeNumber = saved;
    // Frees what was printed with the changed style, which would otherwise be handed out again for
    // these numbers.
    LiveryCustomizer::Instance()->FreeKitTextures();
}

TEST_F(Figure, AClubWithoutItsKitPlaysInThePlainKitOfItsSide) {
    for (const auto [isPlayerTeam, plain] :
         {std::pair{true, "Materials/Player/Home"}, {false, "Materials/Player/Away"}}) {
        const Ref<Material> kit = LiveryCustomizer::Instance()->GenerateKit(4, BrimStructure::eTeam::invalid,
                                                                            TeamParams::eKitType::home, isPlayerTeam);
        ASSERT_TRUE(kit) << plain;
        EXPECT_EQ(kit->MainColor(), Assets::Load<Material>(plain)->MainColor()) << plain;
        // Both rounds ask for number 4 of the same club and kit type, and kits are kept by those,
        // so without this the second could be handed the first one's.
        LiveryCustomizer::Instance()->FreeKitTextures();
    }
}

TEST_F(Figure, KitsTakeTheSizeThatTheServerGaveFromTheNextSetOn) {
    const auto kitSide = [](int number) {
        return LiveryCustomizer::Instance()
            ->GenerateKit(number, BrimStructure::eTeam::anvils, TeamParams::eKitType::home, true)
            ->MainTexture()
            ->Width();
    };
    const int side = kitSide(7);
    // Halves the size by the entry that the server would send, and leaves the tier as it is.
    KW::DeviceSettings::Instance()->SetPerformanceSettings(KW::DeviceSettings::CurrentPerformance(),
                                                           Dictionary{{"KIT_TEX_SIZE", side / 2}});
    // The kits of a match already begun stay alike.
    EXPECT_EQ(kitSide(8), side);
    LiveryCustomizer::Instance()->FreeKitTextures();
    // After the freeing both numbers come out at the new size: 8, which had just been made at the
    // old one, and 7, which came first.
    EXPECT_EQ(kitSide(8), side / 2);
    EXPECT_EQ(kitSide(7), side / 2);
}

/// A device's tier, and the level of detail at which it draws a scorer while he celebrates. The models have two
/// levels, so every other player, and the scorer once play goes on, is drawn at the coarser.
using DetailCase = std::pair<KW::eDevicePerformance, int>;
class LevelsOfDetail : public StagedMatchTest, public testing::WithParamInterface<DetailCase> {
protected:
    // The level is the one for the main camera, asked for without drawing a frame.
    static int LevelOf(const PlayerHandle& player) {
        return player->GetComponentInChildren<LodGroup>()->LevelFor(*Camera::Main());
    }
};

TEST_P(LevelsOfDetail, OnlyAFastDeviceDrawsTheScorerFinerAndOnlyWhileHeCelebrates) {
    const auto [tier, scorerLevel] = GetParam();
    KW::DeviceSettings::Instance()->SetPerformanceSettings(tier, std::nullopt);
    StartStagedMatch();
    SetDown({.target = 10});
    RunTo(52);
    ASSERT_EQ(State(), ePlayState::Touchdown);

    const PlayerHandle scorer = Match().BallHolder();
    ASSERT_TRUE(scorer);
    // Level 0 is the finest. On HIGH the scorer alone is at 0 and all others are at 1; on MED he
    // is at 1 like them.
    for (const PlayerHandle& player : Match().Players())
        EXPECT_EQ(LevelOf(player), player == scorer ? scorerLevel : 1) << player->Name();
    Next();
    SetDown({.target = 10});
    // On HIGH this is a change back from 0, so the finer level must not outlast the celebration.
    EXPECT_EQ(LevelOf(scorer), 1);
}

// Runs the test once for MED and once for HIGH, naming each run after its tier.
INSTANTIATE_TEST_SUITE_P(Tiers, LevelsOfDetail,
                         testing::Values(DetailCase{KW::eDevicePerformance::MED, 1},
                                         DetailCase{KW::eDevicePerformance::HIGH, 0}),
                         [](const auto& info) { return Engine::EnumName(info.param.first); });

}  // namespace
}  // namespace Tests
