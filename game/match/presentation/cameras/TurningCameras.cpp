// The behaviours that face a camera the way of the play. Only assets name them, so they have no header.

#include "engine/core/Type.h"
#include "framework/presentation/camera/CameraBehaviour.h"
#include "framework/presentation/camera/CameraMath.h"
#include "framework/presentation/camera/VirtualCamera.h"
#include "game/app/GameManager.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"

namespace Brim {

using Engine::Vector3;
using KW::CameraManager::CameraBehaviour;
using KW::CameraManager::VirtualCamera;
using KW::CameraManager::CameraMath::IsSame;

namespace {

float PlayYaw() { return Game::Instance()->PlayDirection.z < 0 ? 180 : 0; }

}  // namespace

/// Stands where it was placed for an attack towards +z, or at the same spot of the other end.
class GoalCamera final : public CameraBehaviour {
public:
    void CameraActivated(VirtualCamera&) override {
        const Engine::Quaternion turn = Engine::AngleAxis(PlayYaw(), Engine::Axis::Up);
        GetTransform()->SetPosition(turn * m_position);
        GetTransform()->SetRotation(turn * m_rotation);
    }

    void UpdateCameraBehaviour(VirtualCamera&, float) override {}

private:
    void Awake() override {
        m_position = GetTransform()->Position();
        m_rotation = GetTransform()->Rotation();
    }

    Vector3 m_position{0};
    Engine::Quaternion m_rotation = Engine::NoRotation;
};

class OrbitCamera final : public CameraBehaviour {
public:
    static void Describe(Engine::Type<OrbitCamera>& type) {
        type.Field("m_baseRotation", &OrbitCamera::m_baseRotation).Field("m_speed", &OrbitCamera::m_speed);
    }

    void CameraActivated(VirtualCamera&) override { m_angle = PlayYaw(); }

    void UpdateCameraBehaviour(VirtualCamera& camera, float dt) override {
        m_angle += m_speed * dt;
        camera.GetTransform()->SetEulerAngles(m_baseRotation + Vector3(0, m_angle, 0));
    }

private:
    Vector3 m_baseRotation{0};
    float m_speed = 1;  ///< Degrees a second.
    float m_angle = 0;
};

/// Looks down the field, and to one side as the ball moves across it.
class AngleByBallX final : public CameraBehaviour {
public:
    static void Describe(Engine::Type<AngleByBallX>& type) {
        type.Field("m_baseRotation", &AngleByBallX::m_baseRotation).Field("m_maxAngle", &AngleByBallX::m_maxAngle);
    }

    void CameraActivated(VirtualCamera&) override {}

    void UpdateCameraBehaviour(VirtualCamera& camera, float) override {
        if (const auto manager = GameManager::Instance(); manager && manager->IsLoading()) return;
        const Game& game = *Game::Instance();
        const float across = game.m_ball->Position().x * game.PlayDirection.z / game.m_field->m_distanceToEndZone;
        const Vector3 angles = m_baseRotation + Vector3(0, PlayYaw() + m_maxAngle * across, 0);
        // Mostly the camera does not turn, at no angle or while the ball lies still.
        if (!IsSame(angles, m_angles)) m_rotation = Engine::Euler(m_angles = angles);
        camera.GetTransform()->SetRotation(m_rotation);
    }

private:
    Vector3 m_baseRotation{0};
    float m_maxAngle = 20;  ///< Degrees, for a ball fifty yards to the right.
    Vector3 m_angles{0};
    Engine::Quaternion m_rotation = Engine::Euler(m_angles);
};

ENGINE_REGISTER(GoalCamera);
ENGINE_REGISTER(OrbitCamera);
ENGINE_REGISTER(AngleByBallX);

}  // namespace Brim
