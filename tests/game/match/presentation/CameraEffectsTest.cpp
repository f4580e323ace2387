#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "framework/presentation/camera/VirtualCamera.h"
#include "game/match/presentation/cameras/CameraEffects.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FrameworkTest.h"

namespace Tests {
namespace {

using CameraEffects = FrameworkTest;

// The picture may shake however it likes, but never by a number that a play would have drawn next.
TEST_F(CameraEffects, AJoltingShakeLeavesThePlaysStreamAlone) {
    const auto rig = InstantiateXml(R"(<Box><VirtualCamera/><ShakeCamera oldStyle="true" decay="false"/></Box>)");
    auto& camera = *rig->GetComponent<KW::CameraManager::VirtualCamera>();
    auto& shake = *rig->GetComponent<Brim::ShakeCamera>();
    const Engine::Vector3 start = camera.GetTransform()->Position();

    Engine::Random::Shared().Seed(7);
    const Engine::Random untouched = Engine::Random::Shared();
    shake.CameraActivated(camera);
    for (int frame = 0; frame < 3; ++frame) shake.UpdateCameraBehaviour(camera, 0.1f);

    EXPECT_NE(camera.GetTransform()->Position(), start);
    Engine::Random expected = untouched;
    EXPECT_EQ(Engine::Random::Shared().NextFloat(), expected.NextFloat());
}

}  // namespace
}  // namespace Tests
