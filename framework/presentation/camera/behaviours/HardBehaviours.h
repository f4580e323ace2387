#pragma once

#include "engine/core/Math.h"
#include "framework/presentation/camera/CameraBehaviour.h"

namespace KW::CameraManager {

/// Keeps the camera at a point near its target.
class HardFollowPosition : public TargetedCameraBehaviour {
public:
    static void Describe(Engine::Type<HardFollowPosition>& type);

    Engine::Vector3 m_localOffset{0};  ///< In the target's space.
    Engine::Vector3 m_worldOffset{0};

private:
    void Do(VirtualCamera& camera, float dt) override;
};

/// Keeps the camera aimed at a point near its target.
class HardLookAt : public TargetedCameraBehaviour {
public:
    static void Describe(Engine::Type<HardLookAt>& type);

    void EditorScrubTime(VirtualCamera& camera, float, float) override { UpdateCameraBehaviour(camera, 0); }

    Engine::Vector3 m_localOffset{0};  ///< In the target's space.
    Engine::Vector3 m_worldOffset{0};
    Engine::Vector3 m_angleOffset{0};  ///< Degrees about the world's axes.

private:
    void Do(VirtualCamera& camera, float dt) override;
};

}  // namespace KW::CameraManager
