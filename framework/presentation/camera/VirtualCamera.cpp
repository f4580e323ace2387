/*
 * Runs a camera's behaviours and adds their offsets to its object's transform to give a pose.
 * Start collects the behaviours, then a routine registers the camera as soon as a manager exists.
 * After that, each update clears the offsets and lets the behaviours fill them anew, in list
 * order. The editor methods search for their behaviours on each call instead, so they do not
 * depend on Start.
 */
#include "framework/presentation/camera/VirtualCamera.h"

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "framework/presentation/camera/CameraManager.h"

namespace KW::CameraManager {

ENGINE_REGISTER(VirtualCamera);

void VirtualCamera::Describe(Engine::Type<VirtualCamera>& type) {
    type.Field("m_fov", &VirtualCamera::m_fov).Field("m_isStartCamera", &VirtualCamera::m_isStartCamera);
}

// This offset is added along the world's axes, whatever way the camera faces.
Engine::Vector3 VirtualCamera::Position() const { return GetTransform()->Position() + PositionOffset; }

Engine::Quaternion VirtualCamera::Rotation() const { return GetTransform()->Rotation() * RotationOffset; }

void VirtualCamera::ActivateBehaviours() {
    for (const auto& behaviour : m_behaviours) {
        // The list dates from Start, so a behaviour may have gone since; its handle is then
        // skipped.
        if (behaviour) behaviour->CameraActivated(*this);
    }
}

void VirtualCamera::DeactivateBehaviours() {
    for (const auto& behaviour : m_deactivateBehaviours) {
        if (behaviour) behaviour->CameraDeactivated(*this);
    }
}

void VirtualCamera::UpdateBehaviours(float dt) {
    // Without this, offsets would pile up: a behaviour that adds 0.1 per update would have moved
    // the camera by 1 after ten.
    ResetOffsets();
    for (const auto& behaviour : m_behaviours) {
        if (behaviour) behaviour->UpdateCameraBehaviour(*this, dt);
    }
}

void VirtualCamera::EditorActivate() {
    for (const auto& behaviour : GetComponentsInChildren<IEditorCameraBehaviour>())
        behaviour->EditorActivateCameraBehaviour(*this);
}

void VirtualCamera::EditorUpdate(float dt) {
    ResetOffsets();
    for (const auto& behaviour : GetComponentsInChildren<IEditorCameraBehaviour>())
        behaviour->EditorUpdateCameraBehaviour(*this, dt);
}

void VirtualCamera::EditorScrubTime(float time, float duration) {
    // Done once, ahead of both passes, since a reset between them would wipe the shift that the
    // second pass has to see.
    ResetOffsets();
    // Twice, so that a behaviour that aims sees where a later one has moved the camera.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& behaviour : GetComponentsInChildren<IEditorCameraBehaviour>())
            behaviour->EditorScrubTime(*this, time, duration);
    }
}

void VirtualCamera::Start() {
    m_id = GetName();
    ResetOffsets();
    // Inactive ones are included because the list is not built again when an object is shown
    // later.
    m_behaviours = GetComponentsInChildren<ICameraBehaviour>(/*includeInactive=*/true);
    m_deactivateBehaviours = GetComponentsInChildren<ICameraDeactivateBehaviour>(/*includeInactive=*/true);
    StartRoutine(RegisterWithManager());
}

Engine::Routine VirtualCamera::RegisterWithManager() {
    while (!CameraManager::Instance()) co_await Engine::NextFrame();
    CameraManager::Instance()->Register(this);
}

void VirtualCamera::ResetOffsets() {
    PositionOffset = Engine::Vector3(0);
    RotationOffset = Engine::NoRotation;
}

}  // namespace KW::CameraManager
