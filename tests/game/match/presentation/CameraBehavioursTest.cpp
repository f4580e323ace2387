#include "engine/core/Format.h"
#include "engine/scene/SceneObject.h"
#include "framework/presentation/camera/CameraBehaviour.h"
#include "framework/presentation/camera/VirtualCamera.h"
#include "game/match/ball/Field.h"
#include "game/match/players/Player.h"
#include "tests/game/match/rules/StagedMatchTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KW::CameraManager::CameraBehaviour;
using KW::CameraManager::VirtualCamera;

/// A virtual camera of its own, with one behaviour, driven by hand in a staged match.
struct CameraBehaviours : StagedMatchTest {
    CameraBehaviours() { StartStagedMatch(); }

    struct Rig {
        Handle<SceneObject> object;
        VirtualCamera& camera;
        CameraBehaviour& behaviour;
    };
    static Rig Make(std::string_view xml) {
        const Handle<SceneObject> object = InstantiateXml(xml);
        return {object, *object->GetComponent<VirtualCamera>(), *object->GetComponent<CameraBehaviour>()};
    }

    static void PutHolderAt(float z) {
        Brim::Player& holder = *Match().BallHolder();
        holder.CurrentPos = {0, 0, z};
        holder.OwnTransform().SetPosition(holder.CurrentPos);
    }
};

TEST_F(CameraBehaviours, ThePlayCameraStopsShortOfTheEndLineAndWidensIntoTheEndZone) {
    const Rig rig = Make(R"(<Object>
        <VirtualCamera fov="25"/>
        <GameplayCamera>
          <standardSettings useSmoothing="false" fov="25"/>
          <endzoneSettings useSmoothing="false" fov="35"/>
        </GameplayCamera>
      </Object>)");
    const float halfLength = Match().m_field->m_halfLength;
    // Level and looking along +z, the camera stands 53 m behind the ball, unless that is beyond 53.25 m down the
    // field; and the end zone's settings take over over the last 30 m before each end line.
    const struct {
        float ballZ, cameraZ, fov;
    } cases[] = {{0, -53, 25},
                 {-20, -53.25f, 25},
                 {halfLength - 30, halfLength - 30 - 53, 25},
                 {40, 40 - 53, 25 + 10 * (40 - (halfLength - 30)) / 30},
                 {-50, -53.25f, 25 + 10 * (50 - (halfLength - 30)) / 30}};
    for (const auto& expected : cases) {
        SCOPED_TRACE(testing::Message() << "ball at z " << expected.ballZ);
        rig.object->GetTransform()->SetRotation(NoRotation);
        rig.camera.m_fov = 25;
        PutHolderAt(expected.ballZ);
        rig.behaviour.CameraActivated(rig.camera);
        rig.behaviour.UpdateCameraBehaviour(rig.camera, 0);
        EXPECT_NEAR(rig.object->GetTransform()->Position().z, expected.cameraZ, 1e-3f);
        EXPECT_NEAR(rig.camera.m_fov, expected.fov, 1e-3f);
    }

    // A ball off the field is not followed: the camera keeps to where the ball last was on it.
    PutHolderAt(0);
    rig.behaviour.CameraActivated(rig.camera);
    PutHolderAt(halfLength + 5);
    rig.behaviour.UpdateCameraBehaviour(rig.camera, 0);
    EXPECT_NEAR(rig.object->GetTransform()->Position().z, -53, 1e-3f);
}

TEST_F(CameraBehaviours, AFramingCameraKeepsItsViewWithoutACapAndWidensByGrowingStepsUnderOneThatItCannotKeepTo) {
    SetDown({.target = 10});
    // The quarterback, with the ball, and his receiver.
    if (!Match().BallHolder()) Match().GiveBallToPlayer(Match().GetPlayer(eRole::qb));
    ASSERT_TRUE(Match().BallHolder());
    Match().EligibleReceivers = {Match().GetPlayer(eRole::wr)};
    // No framing of players on the turf keeps below the ground.
    for (const float maxY : {-1.f, -3.f}) {
        SCOPED_TRACE(testing::Message() << "height cap " << maxY);
        const Rig rig = Make(Engine::Format(
            R"(<Object position="0 12 -40" rotation="20 0 0"><VirtualCamera fov="40"/>
                 <FrameReceiversCamera maxY="{0}"/></Object>)",
            maxY));
        std::vector<float> widening;
        float last = 40;
        for (int frame = 0; frame < 4; ++frame) {
            rig.behaviour.UpdateCameraBehaviour(rig.camera, 1 / 60.f);
            widening.push_back(rig.camera.m_fov - std::exchange(last, rig.camera.m_fov));
        }
        if (maxY == -1) {
            EXPECT_EQ(widening, std::vector<float>(4, 0.f));
        } else {
            for (int frame = 0; frame < 4; ++frame) EXPECT_NEAR(widening[frame], 0.025f * (frame + 1), 1e-4f);
        }
        rig.object->Destroy();
    }
}

TEST_F(CameraBehaviours, TheGoalAndOrbitCamerasTurnRoundForAnAttackTowardsMinusZ) {
    const Vector3 goalPosition{3, 5, 25};
    const Quaternion goalRotation = Euler({-3, 10, 0});
    for (const float direction : {1.f, -1.f}) {
        SCOPED_TRACE(testing::Message() << "attacking along z " << direction);
        Match().PlayDirection = {0, 0, direction};
        const Rig goal = Make(R"(<Object position="3 5 25" rotation="-3 10 0"><VirtualCamera/><GoalCamera/></Object>)");
        goal.behaviour.CameraActivated(goal.camera);
        const Quaternion turn = AngleAxis(direction == 1 ? 0 : 180, Axis::Up);
        EXPECT_LT(Distance(goal.object->GetTransform()->Position(), turn * goalPosition), 1e-3f);
        EXPECT_GT(std::abs(glm::dot(goal.object->GetTransform()->Rotation(), turn * goalRotation)), 0.99999f);

        // Ten degrees a second of camera time, from the side of the play.
        const Rig orbit = Make(R"(<Object><VirtualCamera/><OrbitCamera baseRotation="6 -25 0" speed="10"/></Object>)");
        orbit.behaviour.CameraActivated(orbit.camera);
        orbit.behaviour.UpdateCameraBehaviour(orbit.camera, 1.5f);
        const Quaternion expected = Euler({6, -25 + (direction == 1 ? 0 : 180) + 15, 0});
        EXPECT_GT(std::abs(glm::dot(orbit.object->GetTransform()->Rotation(), expected)), 0.99999f);
        goal.object->Destroy();
        orbit.object->Destroy();
    }
}

}  // namespace
}  // namespace Tests
