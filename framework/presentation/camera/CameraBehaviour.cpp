/*
 * Finds a behaviour's target by id through the camera manager, and runs Do only while there is
 * one.
 */
#include "framework/presentation/camera/CameraBehaviour.h"

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "framework/presentation/camera/CameraManager.h"

namespace KW::CameraManager {

void TargetedCameraBehaviour::Describe(Engine::Type<TargetedCameraBehaviour>& type) {
    type.Field("m_targetId", &TargetedCameraBehaviour::m_targetId)
        .Field("m_target", &TargetedCameraBehaviour::m_target);
}

void TargetedCameraBehaviour::UpdateCameraBehaviour(VirtualCamera& camera, float dt) {
    if (m_target) Do(camera, dt);
}

void TargetedCameraBehaviour::EditorUpdateCameraBehaviour(VirtualCamera& camera, float dt) {
    // Retried on each preview update until a target turns up, hence FindTarget: GetTarget would
    // log an error every time. A preview may also run without a manager.
    if (!m_target && CameraManager::Instance()) m_target = CameraManager::Instance()->FindTarget(m_targetId);
    UpdateCameraBehaviour(camera, dt);
}

void TargetedCameraBehaviour::ResolveTarget() {
    if (!m_targetId.empty()) m_target = CameraManager::Instance()->GetTarget(m_targetId);
}

}  // namespace KW::CameraManager
