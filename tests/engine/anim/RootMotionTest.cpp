/*
 * Checks that a clip's root motion moves the whole object in place of the bone it was recorded on.
 * The fixture's figure has a resting state and two that play the same take, once or looped; each
 * test plays one and compares where the body ends up.
 */
#include "engine/anim/Animator.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Engine;

// In a second, "Corner" takes the hips 2 m ahead and turns them a quarter to the right.
constexpr const char* Walker = R"(
<Instance of="Models/TestFigure">
  <Animator><controller><AnimatorController model="Models/TestFigure">
    <Clip name="Once" take="Corner" rootMotion="Hips"/>
    <Clip name="Laps" take="Corner" rootMotion="Hips" loop="true"/>
    <Layer>
      <State name="Still"/>
      <State name="Once" clip="Once"/>
      <State name="Laps" clip="Laps"/>
    </Layer>
  </AnimatorController></controller></Animator>
</Instance>)";

struct RootMotionTest : EngineTest {
    Handle<SceneObject> figure = InstantiateXml(Walker);
    Handle<Transform> body = figure->GetTransform();
    Handle<Animator> animator = figure->GetComponent<Animator>();
};

TEST_F(RootMotionTest, MovesTheObjectInItsOwnAxesInsteadOfTheBoneAndStopsWithTheClip) {
    const Vector3 hips = body->Find("Hips")->LocalPosition();
    body->SetEulerAngles({0, 90, 0});
    animator->Play("Once");
    StepSeconds(3);
    // The body starts out facing along x, so 2 m ahead is (2, 0, 0), and the clip's quarter turn
    // then leaves it facing backwards. The two seconds after the clip's end must add nothing.
    EXPECT_LT(Distance(body->Position(), Vector3(2, 0, 0)), 1e-3f);
    EXPECT_LT(Angle(body->Forward(), -Axis::Forward), 0.1f);
    EXPECT_EQ(body->Find("Hips")->LocalPosition(), hips);
}

TEST_F(RootMotionTest, EachLapStartsWhereTheLastEndedHoweverLongTheFrame) {
    for (const int frames : {1, 7, 100}) {
        body->SetPosition(Vector3(0));
        body->SetRotation(NoRotation);
        animator->Play("Laps");
        for (int frame = 0; frame < frames; ++frame) animator->Evaluate(2.5f / static_cast<float>(frames));
        // Two and a half laps: 2 m along z and a right turn, 2 m along x and another turn, then 1
        // m back along z, which ends at (2, 0, 1).
        EXPECT_LT(Distance(body->Position(), Vector3(2, 0, 1)), 1e-3f) << frames;
    }
}

TEST_F(RootMotionTest, CanBeSwitchedOff) {
    animator->applyRootMotion = false;
    animator->Play("Once");
    StepSeconds(1);
    EXPECT_EQ(body->Position(), Vector3(0));
}

}  // namespace
}  // namespace Tests
