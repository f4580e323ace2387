#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/presentation/camera/CameraTransition.h"

namespace Engine {
class Camera;
}

namespace KW::CameraManager {

class VirtualCamera;

/// Places the real camera: at the live virtual camera or along the queued transitions, with effects layered on top.
/// The live camera is the one chosen last. An unknown id is a failed assertion.
class CameraManager : public Engine::Component {
public:
    ENGINE_ENUM(eUpdateMode, Fixed, Late);

    static void Describe(Engine::Type<CameraManager>& type);
    /// The one that woke last.
    static Engine::Handle<CameraManager> Instance();

    /// The scene's main camera, if it has one.
    const Engine::Handle<Engine::Camera>& Camera();
    float Aspect();
    float NearClipPlane();
    float FarClipPlane();

    void Register(const Engine::Handle<VirtualCamera>& camera);
    Engine::Handle<VirtualCamera> GetCamera(const std::string& id) const;
    /// GetCamera, where an unknown id is no fault.
    Engine::Handle<VirtualCamera> FindCamera(const std::string& id) const;
    void AddTarget(const std::string& id, const Engine::Handle<Engine::Transform>& target);
    Engine::Handle<Engine::Transform> GetTarget(const std::string& id) const;
    /// GetTarget, where an unknown id is no fault.
    Engine::Handle<Engine::Transform> FindTarget(const std::string& id) const;

    /// Also ends every transition and effect.
    void SnapToCamera(const std::string& cameraId);
    /// Snaps, and returns nothing, when there is no time or no camera to start from.
    Engine::Ref<CameraTransition> TransitionToCamera(const std::string& targetCameraId, float time,
                                                     CurveUtils::CurveType easeType);
    /// Starts from the last queued transition, or else from the live camera.
    Engine::Ref<CameraTransition> AddTransition(const std::string& targetCameraId,
                                                const Engine::Ref<CameraTransition>& transition);
    /// Leaves the real camera where it is. Effects stay pushed.
    void Clear();

    /// An effect is a camera whose behaviours start from the pose so far. One pushed twice works twice.
    void PushCameraEffect(const std::string& cameraId);
    void RemoveCameraEffect(const std::string& cameraId);

    bool IsCameraActive(const Engine::Handle<VirtualCamera>& camera) const;
    bool IsCameraActive(const std::string& id) const;
    bool IsTransitioning() const { return !m_transitions.empty(); }
    /// Whether it is the live camera, or an end of a queued transition.
    bool IsBeingUsed(const Engine::Handle<CameraTrackable>& trackable) const;
    /// The oldest active camera's, which during a transition is not the live one; empty when none is active.
    std::string GetActiveCameraId() const;
    /// Oldest first.
    const std::vector<Engine::Handle<VirtualCamera>>& GetActiveCameras() const { return m_activeCameras; }

    eUpdateMode m_updateMode = eUpdateMode::Fixed;

private:
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    void UpdateCameras(float dt);
    void ProcessFrame(float dt, float effectDt);
    void DropFinishedTransitions();
    void ReleaseIfUnused(const Engine::Handle<CameraTrackable>& trackable);
    /// Null when there is none. It lives at least until the transitions and the active cameras change.
    CameraTrackable* PoseSource() const;
    CameraPose ApplyEffects(CameraPose pose, float dt) const;

    Engine::Handle<Engine::Camera> m_camera;
    std::map<std::string, Engine::Handle<VirtualCamera>> m_cameras;
    std::map<std::string, Engine::Handle<Engine::Transform>> m_cameraTargets;
    std::vector<Engine::Handle<VirtualCamera>> m_activeCameras;
    std::vector<Engine::Handle<VirtualCamera>> m_activeEffects;
    std::vector<Engine::Ref<CameraTransition>> m_transitions;  ///< Oldest first.
};

}  // namespace KW::CameraManager
