/*
 * Moves objects along a spline by a parameter, m_t, that covers the whole path from 0 to 1.
 * FollowSpline advances it at a steady rate, while TrackedDolly steers it, with damping, toward
 * the point closest to its target. In both, m_t is updated first and the placement is then read
 * from the spline; without a spline nothing is moved.
 */
#include "framework/presentation/camera/behaviours/SplineBehaviours.h"

#include <cmath>

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "framework/presentation/camera/CameraMath.h"
#include "framework/presentation/camera/VirtualCamera.h"

namespace KW::CameraManager {

ENGINE_REGISTER(FollowSpline);
ENGINE_REGISTER(TrackedDolly);

void FollowSpline::Describe(Engine::Type<FollowSpline>& type) {
    type.Field("m_spline", &FollowSpline::m_spline)
        .Field("m_t", &FollowSpline::m_t)
        .Field("m_time", &FollowSpline::m_time);
}

void FollowSpline::CameraActivated(VirtualCamera&) {
    // A fraction of the path per second: 4 seconds gives 0.25. It is worked out on activation, so
    // a later change of m_time waits for the next one.
    m_speed = m_time > 0 ? 1 / m_time : 0;
    PositionCamera();
}

void FollowSpline::UpdateCameraBehaviour(VirtualCamera&, float dt) {
    m_t += m_speed * dt;
    PositionCamera();
}

void FollowSpline::EditorScrubTime(VirtualCamera&, float time, float) {
    m_t = time;
    PositionCamera();
}

void FollowSpline::PositionCamera() const {
    if (m_spline) GetTransform()->SetPosition(m_spline->GetPosition(m_t));
}

void TrackedDolly::Describe(Engine::Type<TrackedDolly>& type) {
    type.Base<TargetedCameraBehaviour>()
        .Field("m_spline", &TrackedDolly::m_spline)
        .Field("m_progressOffset", &TrackedDolly::m_progressOffset)
        .Field("m_offsetUnits", &TrackedDolly::m_offsetUnits)
        .Field("m_progressDamping", &TrackedDolly::m_progressDamping)
        .Field("m_positionOffset", &TrackedDolly::m_positionOffset)
        .Field("m_rotation", &TrackedDolly::m_rotation)
        .Field("m_t", &TrackedDolly::m_t);
}

void TrackedDolly::Do(VirtualCamera& camera, float dt) {
    if (!m_spline) return;
    // Comes first, since the position and rotation below must use the same new m_t.
    AdvanceAlongPath(dt);

    const Engine::Quaternion path = m_spline->GetRotation(m_t);
    Engine::Transform& transform = *camera.GetTransform();
    transform.SetPosition(m_spline->GetPosition(m_t) + path * m_positionOffset);
    if (m_rotation == CameraRotation::Path) transform.SetRotation(path);
    // Rebuilds the rotation from the forward direction alone, which drops the path's roll.
    if (m_rotation == CameraRotation::PathNoRoll)
        transform.SetRotation(Engine::LookRotation(path * Engine::Axis::Forward));
}

void TrackedDolly::AdvanceAlongPath(float dt) {
    const float unitsPerLap = m_offsetUnits == PositionUnits::Distance ? m_spline->GetLength() : 1;
    // Converts a distance to a fraction: 5 along a path of length 20 is 0.25. A path without
    // length gets no offset.
    const float offset = unitsPerLap > 0 ? m_progressOffset / unitsPerLap : 0;
    float delta = m_spline->GetClosestDistance(m_target->Position()) - m_t + offset;
    // Takes the short way across the seam of a closed path: from 0.9 to 0.1, -0.8 becomes 0.2.
    if (m_spline->IsClosed() && std::abs(delta) > 0.5f) delta -= Engine::Sign(delta);

    const float t = m_t + CameraMath::Damp(delta, m_progressDamping, dt);
    // A closed path wraps, so 1.1 becomes 0.1; an open one stops at its ends.
    m_t = m_spline->IsClosed() ? Engine::Repeat(t, 1) : Engine::Clamp01(t);
}

}  // namespace KW::CameraManager
