#pragma once

#include "engine/core/Math.h"
#include "framework/core/values/NormalisedAnimationCurve.h"
#include "framework/presentation/camera/CameraBehaviour.h"

namespace KW::CameraManager {

/// Keeps its object level with the target, on a straight track through where it stood when it was activated.
class LinearDollyPanCamera : public TargetedCameraBehaviour {
public:
    static void Describe(Engine::Type<LinearDollyPanCamera>& type);

    void CameraActivated(VirtualCamera& camera) override;
    void EditorUpdateCameraBehaviour(VirtualCamera& camera, float dt) override;
    void EditorScrubTime(VirtualCamera& camera, float time, float duration) override;

    Engine::Vector3 m_worldTrackDirection = Engine::Axis::Forward;
    NormalisedAnimationCurve m_offsetCurve;  ///< A slide along the track, by `m_currentTime`.
    bool m_autoUpdate = true;
    float m_currentTime = 0;
    bool m_updateInEditor = false;

private:
    void Awake() override;
    void Do(VirtualCamera& camera, float dt) override;
    void PositionCamera() const;
    Engine::Vector3 GetClampedPosition() const;

    Engine::Vector3 m_position{0};
};

}  // namespace KW::CameraManager
