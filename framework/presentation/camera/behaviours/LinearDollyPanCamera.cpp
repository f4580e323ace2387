/*
 * Slides its object along a straight line to the point nearest the target, then adds an offset
 * read from a curve. Activation records the line's origin and restarts the clock; later placements
 * are worked out afresh from that origin, so errors do not build up. Normal updates, editor
 * updates and scrubbing differ in how they treat the clock, and all end in PositionCamera.
 */
#include "framework/presentation/camera/behaviours/LinearDollyPanCamera.h"

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "framework/core/Assert.h"

namespace KW::CameraManager {

ENGINE_REGISTER(LinearDollyPanCamera);

void LinearDollyPanCamera::Describe(Engine::Type<LinearDollyPanCamera>& type) {
    type.Base<TargetedCameraBehaviour>()
        .Field("m_worldTrackDirection", &LinearDollyPanCamera::m_worldTrackDirection)
        .Field("m_offsetCurve", &LinearDollyPanCamera::m_offsetCurve)
        .Field("m_autoUpdate", &LinearDollyPanCamera::m_autoUpdate)
        .Field("m_currentTime", &LinearDollyPanCamera::m_currentTime)
        .Field("m_updateInEditor", &LinearDollyPanCamera::m_updateInEditor);
}

void LinearDollyPanCamera::Awake() {
    if (!m_targetId.empty()) m_target = nullptr;
}

void LinearDollyPanCamera::CameraActivated(VirtualCamera& camera) {
    TargetedCameraBehaviour::CameraActivated(camera);
    // Must be read before PositionCamera moves the object, or the track would start from a moved
    // point.
    m_position = GetTransform()->Position();
    // The projection needs unit length: a direction of length 2 would make the travel four times
    // too long.
    m_worldTrackDirection = Engine::Normalized(m_worldTrackDirection);
    m_currentTime = 0;
    PositionCamera();
}

void LinearDollyPanCamera::EditorUpdateCameraBehaviour(VirtualCamera&, float) {
    if (m_updateInEditor) PositionCamera();
}

void LinearDollyPanCamera::EditorScrubTime(VirtualCamera&, float time, float) {
    if (!m_autoUpdate) return;
    m_currentTime = time;
    PositionCamera();
}

void LinearDollyPanCamera::Do(VirtualCamera&, float dt) {
    if (m_autoUpdate) m_currentTime += dt;
    PositionCamera();
}

void LinearDollyPanCamera::PositionCamera() const {
    if (!m_target) return;
    GetTransform()->SetPosition(GetClampedPosition() + m_worldTrackDirection * m_offsetCurve.Evaluate(m_currentTime));
}

Engine::Vector3 LinearDollyPanCamera::GetClampedPosition() const {
    // A track at ground level means that the camera was never placed.
    Assert::Test(m_position.y != 0, this);
    // From (0, 2, 0) along (0, 0, 1), a target at (5, 1, 7) gives (0, 2, 7): movement across the
    // track is ignored.
    return m_position + m_worldTrackDirection * glm::dot(m_target->Position() - m_position, m_worldTrackDirection);
}

}  // namespace KW::CameraManager
