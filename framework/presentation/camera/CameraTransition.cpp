/*
 * Computes the pose of a move between two trackables. Init stores the ends and starts the pose at
 * the first one; each Advance then reads both ends again before the subclass's Update places the
 * pose between them. Curve transitions turn elapsed time into eased progress, and the spline
 * variant replaces the straight blend's position and rotation with those of a path.
 */
#include "framework/presentation/camera/CameraTransition.h"

#include "engine/core/Type.h"
#include "framework/presentation/camera/Spline.h"
#include "framework/presentation/camera/VirtualCamera.h"

namespace KW::CameraManager {

ENGINE_REGISTER(SplineTransition);

void CameraTransition::Init(const Engine::Handle<CameraTrackable>& start,
                            const Engine::Handle<CameraTrackable>& target) {
    m_start = start;
    m_target = target;
    ReadEnds();
    m_pose = m_startPose;
    // Runs last, because an override may look at the ends, as SplineTransition does.
    Init();
}

void CameraTransition::Advance(float dt) {
    ReadEnds();
    Update(dt);
}

void CameraTransition::ReadEnds() {
    if (m_start) m_startPose = m_start->Pose();
    if (m_target) m_targetPose = m_target->Pose();
}

void CameraTransition::Blend(float weight) {
    weight = Engine::Clamp01(weight);
    const Engine::Quaternion& from = m_startPose.rotation;
    // A quaternion and its negative are the same rotation, so the sign is picked that makes the
    // blend take the shorter way round.
    const Engine::Quaternion nearerTo = m_targetPose.rotation * Engine::Sign(glm::dot(from, m_targetPose.rotation));
    m_pose = {.position = Engine::Lerp(m_startPose.position, m_targetPose.position, weight),
              .rotation = glm::normalize(glm::lerp(from, nearerTo, weight)),
              .fov = Engine::Lerp(m_startPose.fov, m_targetPose.fov, weight)};
}

float CurveTransition::AdvanceProgress(float dt) {
    // Unlike the returned value, m_t is not eased, and it stops at exactly 1, which IsFinished
    // tests. With a time of 2, a step of 0.5 adds 0.25; a time of 0 finishes on the first step.
    m_t = m_time > 0 ? std::min(m_t + 1 / m_time * dt, 1.0f) : 1;
    return CurveUtils::ApplyCurve(m_transitionType, m_t);
}

void SplineTransition::Describe(Engine::Type<SplineTransition>& type) {
    type.Field("m_from", &SplineTransition::m_from)
        .Field("m_to", &SplineTransition::m_to)
        .Field("m_time", &SplineTransition::m_time)
        .Field("m_spline", &SplineTransition::m_spline)
        .Field("m_transitionType", &SplineTransition::m_transitionType)
        .Field("m_reversable", &SplineTransition::m_reversable);
}

bool SplineTransition::IsForCameras(std::string_view from, std::string_view to) const {
    return (m_from == from && m_to == to) || (m_reversable && m_from == to && m_to == from);
}

void SplineTransition::Init() { m_isReversed = Target().As<VirtualCamera>()->Id() == m_from; }

void SplineTransition::Update(float dt) {
    const float progress = AdvanceProgress(dt);
    // Also supplies the field of view, which the path does not have, and the whole pose when no
    // spline is set.
    Blend(progress);
    if (!m_spline) return;

    const CameraPose& first = m_isReversed ? m_targetPose : m_startPose;
    const CameraPose& last = m_isReversed ? m_startPose : m_targetPose;
    m_spline->AdjustStartEnd(first.position, first.rotation, last.position, last.rotation);
    // The path keeps its own direction, so a reversed move at progress 0.25 reads it at 0.75.
    const float t = m_isReversed ? 1 - progress : progress;
    m_pose.position = m_spline->GetPosition(t);
    m_pose.rotation = m_spline->GetRotation(t);
}

}  // namespace KW::CameraManager
