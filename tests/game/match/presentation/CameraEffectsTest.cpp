#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "framework/presentation/camera/CameraManager.h"
#include "framework/presentation/camera/VirtualCamera.h"
#include "game/match/presentation/cameras/CameraEffects.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FrameworkTest.h"

namespace Tests {
namespace {

using CameraEffects = FrameworkTest;
using KW::CameraManager::VirtualCamera;

// A camera is part of the match, drawn or not: its jolts come from the match's own stream, and the stream kept for
// sound, crowd and particles is left to them.
TEST_F(CameraEffects, AJoltingShakeLeavesTheCosmeticStreamAlone) {
    const auto rig = InstantiateXml(R"(<Box><VirtualCamera/><ShakeCamera oldStyle="true" decay="false"/></Box>)");
    auto& camera = *rig->GetComponent<VirtualCamera>();
    auto& shake = *rig->GetComponent<Brim::ShakeCamera>();
    const Engine::Vector3 start = camera.GetTransform()->Position();

    Engine::Random::Cosmetic().Seed(7);
    const Engine::Random untouched = Engine::Random::Cosmetic();
    shake.CameraActivated(camera);
    for (int frame = 0; frame < 3; ++frame) shake.UpdateCameraBehaviour(camera, 0.1f);

    EXPECT_NE(camera.GetTransform()->Position(), start);
    Engine::Random expected = untouched;
    EXPECT_EQ(Engine::Random::Cosmetic().NextFloat(), expected.NextFloat());
}

// Over its second the camera bobs twice and rolls three times, by 0.5 m and 5 degrees at first. A decaying shake fades
// to rest and then stays there; one that does not decay keeps its full strength past its time.
TEST_F(CameraEffects, AShakeFadesOverItsTimeUnlessItKeepsItsStrength) {
    const struct {
        bool decay;
        float seconds, height, roll;
    } shakes[] = {
        {true, 0.125f, 0.875f * 0.5f, 0.875f * 5 * std::sin(0.75f * Engine::Pi)},
        {true, 1.125f, 0, 0},
        {false, 1.125f, 0.5f, 5 * std::sin(6.75f * Engine::Pi)},
    };
    for (const auto& shake : shakes) {
        SCOPED_TRACE(testing::Message() << (shake.decay ? "decaying, " : "lasting, ") << shake.seconds << " s");
        const auto rig = InstantiateXml(std::string(R"(<Box><VirtualCamera/><ShakeCamera decay=")") +
                                        (shake.decay ? "true" : "false") + R"("/></Box>)");
        auto& camera = *rig->GetComponent<VirtualCamera>();
        Step();
        camera.ActivateBehaviours();
        camera.UpdateBehaviours(shake.seconds);
        EXPECT_NEAR(camera.PositionOffset.y, shake.height, 1e-4f);
        EXPECT_NEAR(Engine::Length(camera.PositionOffset - Engine::Vector3(0, camera.PositionOffset.y, 0)), 0, 1e-6f);
        const Engine::Quaternion& roll = camera.RotationOffset;
        EXPECT_NEAR(2 * std::atan2(roll.z, roll.w) * Engine::RadToDeg, shake.roll, 1e-3f);
    }
}

// An effect camera that takes itself away keeps its effect object on for its time, and its time starts again each
// time it is pushed: one taken off early and pushed again lasts its whole time once more.
TEST_F(CameraEffects, AnEffectCameraGoesOnceItsTimeIsUpAndTakesItsEffectWithIt) {
    const auto root = InstantiateXml(R"(
        <Object>
          <CameraManager updateMode="Late"/>
          <Object name="Main" tag="MainCamera"><Engine.Camera/></Object>
          <Object name="Wide"><VirtualCamera isStartCamera="true"/></Object>
          <Object name="Flash">
            <VirtualCamera/>
            <RemoveCameraEffectAfterTime duration="0.5"/>
            <ActivateVfxForCamera vfx="Sparks"/>
            <Object name="Sparks" active="false"/>
          </Object>
        </Object>)");
    auto& cameras = *KW::CameraManager::CameraManager::Instance();
    const Engine::Handle<Engine::SceneObject> sparks = root->GetTransform()->Find("Flash/Sparks")->GetSceneObject();
    Step();

    cameras.PushCameraEffect("Flash");
    EXPECT_TRUE(sparks->ActiveSelf());
    StepSeconds(0.3);
    EXPECT_TRUE(sparks->ActiveSelf());
    cameras.SnapToCamera("Wide");
    EXPECT_FALSE(sparks->ActiveSelf()) << "a snap ends the effects";

    cameras.PushCameraEffect("Flash");
    StepSeconds(0.4);
    EXPECT_TRUE(sparks->ActiveSelf()) << "its time began again";
    StepSeconds(0.3);
    EXPECT_FALSE(sparks->ActiveSelf());
}

}  // namespace
}  // namespace Tests
