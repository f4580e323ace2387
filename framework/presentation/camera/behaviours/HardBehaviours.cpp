/*
 * Sets the camera's position or rotation outright, with no damping and no use of the time step.
 * Both behaviours start from the same kind of point: the local offset taken through the target's
 * transform, plus the world offset, which does not turn with the target.
 */
#include "framework/presentation/camera/behaviours/HardBehaviours.h"

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "framework/presentation/camera/VirtualCamera.h"

namespace KW::CameraManager {

ENGINE_REGISTER(HardFollowPosition);
ENGINE_REGISTER(HardLookAt);

void HardFollowPosition::Describe(Engine::Type<HardFollowPosition>& type) {
    type.Base<TargetedCameraBehaviour>()
        .Field("m_localOffset", &HardFollowPosition::m_localOffset)
        .Field("m_worldOffset", &HardFollowPosition::m_worldOffset);
}

void HardFollowPosition::Do(VirtualCamera& camera, float) {
    camera.GetTransform()->SetPosition(m_target->TransformPoint(m_localOffset) + m_worldOffset);
}

void HardLookAt::Describe(Engine::Type<HardLookAt>& type) {
    type.Base<TargetedCameraBehaviour>()
        .Field("m_localOffset", &HardLookAt::m_localOffset)
        .Field("m_worldOffset", &HardLookAt::m_worldOffset)
        .Field("m_angleOffset", &HardLookAt::m_angleOffset);
}

void HardLookAt::Do(VirtualCamera& camera, float) {
    const Engine::Vector3 aim = m_target->TransformPoint(m_localOffset) + m_worldOffset;
    // The right factor applies first, so the angle offset turns the finished look rotation.
    // Swapping the factors would turn it about the camera's own axes instead.
    camera.GetTransform()->SetRotation(Engine::Euler(m_angleOffset) *
                                       Engine::LookRotation(aim - GetTransform()->Position()));
}

}  // namespace KW::CameraManager
