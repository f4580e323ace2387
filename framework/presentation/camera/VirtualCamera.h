#pragma once

#include <string>
#include <vector>

#include "framework/presentation/camera/CameraBehaviour.h"
#include "framework/presentation/camera/CameraTrackable.h"

namespace KW::CameraManager {

/// A pose that the real camera can take, moved by the behaviours on and under its object. It registers with the
/// manager when it starts, under its object's name.
class VirtualCamera : public Engine::Component, public CameraTrackable {
public:
    static void Describe(Engine::Type<VirtualCamera>& type);

    const std::string& Id() const { return m_id; }
    // The object's place, with the offsets.
    Engine::Vector3 Position() const override;
    Engine::Quaternion Rotation() const override;
    float FOV() const override { return m_fov; }

    void ActivateBehaviours();
    void DeactivateBehaviours();
    void UpdateBehaviours(float dt);

    // For previewing a camera that the manager is not running.
    void EditorActivate();
    void EditorUpdate(float dt);
    void EditorScrubTime(float time, float duration);

    float m_fov = 45;  ///< Vertical, in degrees.
    bool m_isStartCamera = false;
    // Both are reset before each pass of the behaviours. The rotation is in the camera's own frame.
    Engine::Vector3 PositionOffset{0};
    Engine::Quaternion RotationOffset = Engine::NoRotation;

private:
    void Start() override;
    Engine::Routine RegisterWithManager();
    void ResetOffsets();

    std::string m_id;
    std::vector<Engine::Handle<ICameraBehaviour>> m_behaviours;
    std::vector<Engine::Handle<ICameraDeactivateBehaviour>> m_deactivateBehaviours;
};

}  // namespace KW::CameraManager
