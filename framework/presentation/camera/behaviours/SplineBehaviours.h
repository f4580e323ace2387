#pragma once

#include "engine/core/Enum.h"
#include "framework/presentation/camera/CameraBehaviour.h"
#include "framework/presentation/camera/Spline.h"

namespace KW::CameraManager {

/// Carries its object along a path in a set time. A second activation goes on from where the first ended.
class FollowSpline : public CameraBehaviour {
public:
    static void Describe(Engine::Type<FollowSpline>& type);

    void CameraActivated(VirtualCamera& camera) override;
    void UpdateCameraBehaviour(VirtualCamera& camera, float dt) override;
    void EditorUpdateCameraBehaviour(VirtualCamera&, float) override { PositionCamera(); }
    void EditorScrubTime(VirtualCamera& camera, float time, float duration) override;

    Engine::Handle<Shared::Spline> m_spline;
    float m_t = 0;
    float m_time = 0;  ///< Seconds for the whole path; with 0 it stands at `m_t`.

private:
    void PositionCamera() const;

    float m_speed = 0;
};

/// Keeps the camera at the point of a path that is nearest its target.
class TrackedDolly : public TargetedCameraBehaviour {
public:
    ENGINE_ENUM(PositionUnits, Normalised, Distance);
    ENGINE_ENUM(CameraRotation, DontChange, Path, PathNoRoll);

    static void Describe(Engine::Type<TrackedDolly>& type);

    Engine::Handle<Shared::Spline> m_spline;
    float m_progressOffset = 0;
    PositionUnits m_offsetUnits = PositionUnits::Normalised;
    float m_progressDamping = 0;          ///< Seconds.
    Engine::Vector3 m_positionOffset{0};  ///< In the path's frame.
    CameraRotation m_rotation = CameraRotation::DontChange;
    float m_t = 0;

private:
    void Do(VirtualCamera& camera, float dt) override;
    void AdvanceAlongPath(float dt);
};

}  // namespace KW::CameraManager
