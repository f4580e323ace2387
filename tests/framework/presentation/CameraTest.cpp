/*
 * Stages a row of virtual cameras in front of a target and checks where the CameraManager puts the
 * main camera. Each test calls Stage first, which builds the scene and takes one step, then asks
 * for a transition, snap, effect or timeline and steps on. Thirty steps make one second, so the
 * step counts are the times at which a blend is sampled. Results are read from the object named
 * Main and from the graph's state, not from the virtual cameras.
 */
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/ScopeGuard.h"
#include "engine/graph/StateMachine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Frame.h"
#include "framework/presentation/camera/CameraManager.h"
#include "framework/presentation/camera/CameraMath.h"
#include "framework/presentation/camera/VirtualCamera.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FrameworkTest.h"

namespace {

using namespace Engine;
using namespace KW::CameraManager;

// This curve blends evenly, so half the time gives half the way.
constexpr auto Linear = KW::CurveUtils::CurveType::kNone;

class CameraTest : public Tests::FrameworkTest {
protected:
    /// Cameras A, B and C stand in a row, and the ball ahead of A.
    void Stage(const std::string& more = "") {
        // The extra XML goes inside the root object. A Graph passed in it therefore becomes a
        // component of the root, which is where State and Send look for it.
        m_root = Tests::InstantiateXml(R"(
            <Object>
              <CameraManager updateMode="Late"/>
              <Object name="Main" tag="MainCamera"><Engine.Camera/></Object>
              <Object name="Ball" position="0 0 10"><CameraTarget id="ball"/></Object>
              <Object name="A"><VirtualCamera isStartCamera="true" fov="40"/></Object>
              <Object name="B" position="10 0 0"><VirtualCamera fov="60"/></Object>
              <Object name="C" position="20 0 0"><VirtualCamera/></Object>)" +
                                       more + "</Object>");
        m_manager = CameraManager::Instance();
        // One step lets the manager put the main camera on A, the start camera, before a test
        // reads its position.
        Step();
    }

    Handle<Transform> Find(std::string_view name) const { return m_root->GetTransform()->Find(name); }
    Vector3 Eye() const { return Find("Main")->Position(); }
    std::string State() const { return m_root->GetComponent<StateMachine>()->ActiveStateName(); }
    void Send(const std::string& event) const { m_root->GetComponent<StateMachine>()->SendEvent(event); }

    /// In fractions of the screen, from its top left.
    Vector2 BallOnScreen() const {
        const Vector3 local = Find("Main")->InverseTransformPoint(Find("Ball")->Position());
        // Half the height of the view at the ball's depth. The ball must be in front of the
        // camera, or the division below makes no sense.
        const float halfHeight = local.z * std::tan(m_manager->Camera()->fieldOfView / 2 * DegToRad);
        // Screen y grows downwards, so the local y is negated. With a 60 degree view and the ball
        // 10 ahead, the half height is about 5.77, and a ball 2.89 above the axis lands at 0.5 -
        // 2.89 / 11.55, or 0.25.
        return 0.5f + Vector2(local.x / m_manager->Aspect(), -local.y) / (2 * halfHeight);
    }

    Handle<SceneObject> m_root;
    Handle<CameraManager> m_manager;
};

TEST_F(CameraTest, TransitionsChainAndReleaseTheirCameras) {
    Stage();
    m_manager->TransitionToCamera("B", 1, Linear);
    Step(15);
    // 15 of 30 steps are halfway: x between 0 and 10, and the field of view between 40 and 60.
    EXPECT_NEAR(Eye().x, 5, 0.01);
    EXPECT_NEAR(m_manager->Camera()->fieldOfView, 50, 0.01);

    m_manager->TransitionToCamera("C", 2, Linear);
    // The second transition starts from the first one while that is still running, so A stays
    // active until the first ends.
    EXPECT_EQ(m_manager->GetActiveCameraId(), "A");
    Step(30);
    // The first blend has ended at B, x 10, and the second is one second into its two, halfway to
    // C at 20.
    EXPECT_NEAR(Eye().x, 15, 0.01);
    EXPECT_EQ(m_manager->GetActiveCameras().size(), 1);
    // One step more than the blend needs, so the end position is exact.
    Step(31);
    EXPECT_EQ(Eye().x, 20);
    EXPECT_FALSE(m_manager->IsTransitioning());
}

TEST_F(CameraTest, SurvivesUnknownDuplicateAndDestroyedCameras) {
    Stage(R"(<Object name="B"><VirtualCamera/></Object>)");
    EXPECT_EQ(TakeErrors("Duplicate cameras with id B"), 1);
    EXPECT_FALSE(m_manager->TransitionToCamera("Z", 1, Linear));
    EXPECT_EQ(TakeAssertions("Failed to find camera Z"), 1);

    m_manager->TransitionToCamera("B", 1, Linear);
    // The camera being left is destroyed in mid-transition, and the blend must still arrive.
    Find("A")->GetSceneObject()->Destroy();
    Step(31);
    // The duplicate B stands at 0, so 10 shows that the first one registered was kept.
    EXPECT_EQ(Eye().x, 10);
}

TEST_F(CameraTest, AShakeIsLayeredOnTheLiveCameraUntilASnap) {
    Tests::WriteAsset("Cameras/Rumble.xml", R"(
        <PerlinNoiseSettings><position><Layer Y="2 3"/></position></PerlinNoiseSettings>)");
    Stage(R"(<Object name="Shake"><VirtualCamera/><PerlinNoiseShake settings="Cameras/Rumble"/></Object>)");
    Frame::SetDrawing(true);
    // The drawing flag is global, so it is put back even when an assertion leaves the test early.
    const ScopeGuard undrawn([] { Frame::SetDrawing(false); });
    m_manager->SnapToCamera("B");
    // The sway is cosmetic: it must leave the stream that decides plays where it was.
    Random::SeedAll(7);
    // Draws the number that follows the seed, then seeds again. If the shake took even one number
    // from the shared stream, the later draw would differ.
    const float next = Random::Shared().Range(0.0f, 1.0f);
    Random::SeedAll(7);
    m_manager->PushCameraEffect("Shake");
    Step();
    EXPECT_EQ(Random::Shared().Range(0.0f, 1.0f), next);
    float swing = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        swing = std::max(swing, std::abs(Eye().y));
    }
    // The sway is noise, so only its size is bounded, between 0.1 and 1.
    EXPECT_NEAR(swing, 0.55, 0.45);
    EXPECT_EQ(Eye().x, 10);

    // Frames that are not drawn hold the camera still, and the sway goes on where its time has come to.
    Frame::SetDrawing(false);
    Step(5);
    EXPECT_EQ(Eye().y, 0);
    Frame::SetDrawing(true);
    Step();
    EXPECT_NE(Eye().y, 0);

    m_manager->SnapToCamera("B");
    Step();
    // Drawing is still on, so the height is 0 because the snap removed the shake and not because
    // the frame was skipped.
    EXPECT_EQ(Eye().y, 0);
}

TEST_F(CameraTest, BehavioursPlaceTheCamera) {
    // Expected places after 15 steps, half a second. The first is the ball at z 10 plus both
    // offsets. FollowSpline has used a quarter of its 2 s and stands 10 along a rail 40 long, so
    // it moves by length and not by knots. The dolly with a Distance offset goes 4 past the ball's
    // nearest point, to z 14, and the last one runs off the open rail and is held at its end.
    const std::pair<const char*, Vector3> cases[] = {
        {R"(<HardFollowPosition targetId="ball" localOffset="0 0 -4" worldOffset="0 3 0"/>)", {0, 3, 6}},
        {R"(<LinearDollyPanCamera targetId="ball" worldTrackDirection="0 0 5"/>)", {7, 1, 10.5f}},
        {R"(<FollowSpline spline="Rail" time="2"/>)", {5, 0, 10}},
        {R"(<TrackedDolly spline="Rail" targetId="ball" progressOffset="4" offsetUnits="Distance" positionOffset="0 2 0"/>)",
         {5, 2, 14}},
        {R"(<TrackedDolly spline="Rail" targetId="ball" progressOffset="2"/>)", {5, 0, 40}},
    };
    for (const auto& [behaviour, expected] : cases) {
        // Every case stages the same names and its own manager, so the previous scene has to go
        // first.
        RestartEngine();
        Stage(Format(R"(<Object name="Rail"><CatmullRomSpline points="5 0 0, 5 0 10, 5 0 40"/></Object>
                        <Object name="D" position="7 1 0"><VirtualCamera/>{0}</Object>)",
                     behaviour));
        m_manager->SnapToCamera("D");
        Step(15);
        EXPECT_LT(Distance(Eye(), expected), 0.05) << behaviour;
    }
}

TEST_F(CameraTest, ADollyCrossesTheSeamOfALoop) {
    Stage(R"(<Object name="D"><VirtualCamera/>
               <TrackedDolly spline="Loop" targetId="ball" progressDamping="1" t="0.05"/>
             </Object>
             <Object name="Loop"><CatmullRomSpline closed="true" points="0 0 9, 9 0 0, 0 0 -9, -9 0 0"/></Object>)");
    // The loop's seam is at (0, 0, 9). The dolly starts just after it and the ball now lies just
    // before it.
    Find("Ball")->SetPosition({-3, 0, 10});
    m_manager->SnapToCamera("D");
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        // Going the long way round would take the camera through z -9, so staying above 6 shows
        // that it crossed the seam.
        ASSERT_GT(Eye().z, 6);
    }
    EXPECT_LT(Eye().x, -2);
}

TEST_F(CameraTest, TheLookAtKeepsItsTargetInFrame) {
    Stage(
        R"(<Object name="D"><VirtualCamera/><DampenedLookAt targetId="ball" screenY="0.6" deadZoneHeight="0.3"/></Object>)");
    m_manager->SnapToCamera("D");
    Step();
    // The dead zone runs from 0.45 to 0.75 down the screen, 0.6 with 0.15 either side. A ball at
    // the centre is already inside it, so the camera does not turn.
    EXPECT_LT(Distance(BallOnScreen(), Vector2(0.5f)), 0.001);

    Find("Ball")->SetPosition({50, 0, 10});
    Step();
    // After a jump this large, a single step already brings the ball back on screen; damping
    // covers only the rest.
    EXPECT_NEAR(BallOnScreen().x, 0.8, 0.1);
    Step(60);
    EXPECT_NEAR(BallOnScreen().x, 0.55, 0.005);

    Find("Ball")->SetPosition({50, -20, 10});
    Step(60);
    // The camera turns no further than it must, so the ball comes to rest on the lower edge of the
    // zone.
    EXPECT_NEAR(BallOnScreen().y, 0.75, 0.005);
}

TEST(CameraMath, DampingCoversNinetyNinePercentInItsTime) {
    float remaining = 100;
    // Damp gives the part to take off, not what remains. To leave 1 of 100 after 60 steps, each
    // step keeps about 0.926 of the rest.
    for (int step = 0; step < 60; ++step) remaining -= CameraMath::Damp(remaining, 1, 1.0f / 60);
    EXPECT_NEAR(remaining, 1, 0.001);
}

TEST_F(CameraTest, AGraphFliesBackAlongAPathAndIsNotStrandedByASnap) {
    Stage(R"(<Object name="Arc"><CatmullRomSpline points="0 0 0, 4 6 0, 8 0 0"/></Object>
        <Graph>
          <State name="Idle"><On event="FLY" to="Fly"/><On event="BLEND" to="Blend"/></State>
          <State name="Fly" sequence="true">
            <SnapToCamera id="B"/>
            <SplineTransitionToCamera id="A">
              <splines><SplineTransition from="A" to="B" time="1" spline="Arc"/></splines>
            </SplineTransitionToCamera>
            <On event="FINISHED" to="Idle"/>
          </State>
          <State name="Blend"><TransitionToCamera id="C" time="9"/><On event="FINISHED" to="Idle"/></State>
        </Graph>)");
    Send("FLY");
    Step();
    EXPECT_NEAR(Eye().x, 10, 0.1);
    Step(14);
    // The path is written from A to B and flown backwards here. Its ends are fitted to the
    // cameras: the arc is 8 wide and they are 10 apart, so its top at x 4 is passed at x 5.
    EXPECT_LT(Distance(Eye(), Vector3(5, 6, 0)), 0.1);
    EXPECT_EQ(State(), "Fly");
    Step(17);
    EXPECT_EQ(State(), "Idle");

    Send("BLEND");
    // The blend would take 9 s. The snap ends it, and the waiting action must finish too, or the
    // graph would stay in Blend.
    m_manager->SnapToCamera("B");
    Step();
    EXPECT_EQ(State(), "Idle");
}

TEST_F(CameraTest, ATimelineBlendsByItsWeightsAndLeavesNoTransitionBehind) {
    Stage(R"(<Object name="Timelines"><TimelineManager/>
          <Object name="Intro"><TimelineDirector><tracks>
            <CameraControlTrack transitionInTime="0"><clips>
              <CameraControlAsset camera="B" duration="2"/>
              <CameraControlAsset camera="C" start="1" duration="2" blendIn="1" blendOut="0.5"/>
              <CameraControlAsset camera="A" start="2.5" duration="1" blendIn="0.5"/>
            </clips></CameraControlTrack>
          </tracks></TimelineDirector></Object>
        </Object>
        <Graph>
          <State name="Idle"><On event="PLAY" to="Play"/></State>
          <State name="Play" sequence="true">
            <StartTimeline timelineName="Intro"/><WaitForCameraTransitions event="DONE"/><On event="DONE" to="Idle"/>
          </State>
        </Graph>)");
    Send("PLAY");
    Step(45);
    // At 1.5 s clip C is halfway through its blend in of one second, so the camera is midway
    // between 10 and 20.
    EXPECT_NEAR(Eye().x, 15, 0.1);
    EXPECT_TRUE(StepUntil([&] { return State() == "Idle"; }, 3));
    EXPECT_EQ(Eye().x, 0);
}

}  // namespace
