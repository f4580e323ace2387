#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace KW::CameraManager {

class VirtualCamera;

/// Moves the virtual camera that it is on or under. Behaviours run in scene order, each seeing what the last did.
class ICameraBehaviour {
public:
    virtual void CameraActivated(VirtualCamera& camera) = 0;
    virtual void UpdateCameraBehaviour(VirtualCamera& camera, float dt) = 0;

protected:
    ~ICameraBehaviour() = default;
};

class ICameraDeactivateBehaviour {
public:
    virtual void CameraDeactivated(VirtualCamera& camera) = 0;

protected:
    ~ICameraDeactivateBehaviour() = default;
};

/// For previewing a camera that the manager is not running.
class IEditorCameraBehaviour {
public:
    virtual void EditorActivateCameraBehaviour(VirtualCamera& camera) = 0;
    virtual void EditorUpdateCameraBehaviour(VirtualCamera& camera, float dt) = 0;
    virtual void EditorScrubTime(VirtualCamera& camera, float time, float duration) = 0;

protected:
    ~IEditorCameraBehaviour() = default;
};

/// A behaviour that is previewed just as it runs, and ignores scrubbing.
class CameraBehaviour : public Engine::Component, public ICameraBehaviour, public IEditorCameraBehaviour {
public:
    void EditorActivateCameraBehaviour(VirtualCamera& camera) override { CameraActivated(camera); }
    void EditorUpdateCameraBehaviour(VirtualCamera& camera, float dt) override { UpdateCameraBehaviour(camera, dt); }
    void EditorScrubTime(VirtualCamera&, float, float) override {}
};

/// A behaviour with a target, which is looked up by id at each activation. Without one it does nothing.
class TargetedCameraBehaviour : public CameraBehaviour {
public:
    static void Describe(Engine::Type<TargetedCameraBehaviour>& type);

    void CameraActivated(VirtualCamera&) override { ResolveTarget(); }
    void UpdateCameraBehaviour(VirtualCamera& camera, float dt) override;
    void EditorUpdateCameraBehaviour(VirtualCamera& camera, float dt) override;

    std::string m_targetId;  ///< When empty, `m_target` is left as it is.
    Engine::Handle<Engine::Transform> m_target;

protected:
    /// One update, with a target.
    virtual void Do(VirtualCamera& camera, float dt) = 0;

private:
    void ResolveTarget();
};

}  // namespace KW::CameraManager
