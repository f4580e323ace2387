/*
 * Chooses which virtual cameras run and moves the engine's camera to the result. Virtual cameras
 * register by id; snaps and transitions then change the active list, whose last entry is the
 * current camera or the one being moved to. Each update runs the active cameras' behaviours,
 * advances the transitions, drops the finished ones, and passes the resulting pose through the
 * effects before it is applied. Behaviours may call back into the manager, so loops that run them
 * work on copies of the lists.
 */
#include "framework/presentation/camera/CameraManager.h"

#include <algorithm>
#include <array>

#include "engine/core/Global.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/presentation/camera/VirtualCamera.h"

namespace KW::CameraManager {
namespace {

using Engine::Handle;
using Engine::Ref;

Engine::Global<Handle<CameraManager>> g_instance;

template <class T>
Handle<T> Lookup(const std::map<std::string, Handle<T>>& byId, const std::string& id) {
    // An unknown id and an entry whose handle has gone null look the same to the caller: both give
    // null.
    const auto entry = byId.find(id);
    return entry != byId.end() ? entry->second : nullptr;
}

/// Takes a copy, since a behaviour may call the manager.
void Deactivate(std::vector<Handle<VirtualCamera>> cameras) {
    for (const Handle<VirtualCamera>& camera : cameras) {
        if (camera) camera->DeactivateBehaviours();
    }
}

void Place(Engine::Transform& transform, const CameraPose& pose) {
    transform.SetPosition(pose.position);
    transform.SetRotation(pose.rotation);
}

}  // namespace

ENGINE_REGISTER(CameraManager);

void CameraManager::Describe(Engine::Type<CameraManager>& type) {
    type.Field("m_updateMode", &CameraManager::m_updateMode);
}

Handle<CameraManager> CameraManager::Instance() { return *g_instance; }

// Looks the main camera up again whenever the handle is null, so callers should come through here
// and not read m_camera first.
const Handle<Engine::Camera>& CameraManager::Camera() {
    if (!m_camera) m_camera = Engine::Camera::Main();
    return m_camera;
}

float CameraManager::Aspect() { return Camera()->Aspect(); }

float CameraManager::NearClipPlane() { return Camera()->nearClipPlane; }

float CameraManager::FarClipPlane() { return Camera()->farClipPlane; }

void CameraManager::Register(const Handle<VirtualCamera>& camera) {
    // Tests the handle and not the key, so an id whose camera has gone can be registered again.
    if (Lookup(m_cameras, camera->Id())) {
        Debug::LogError("Duplicate cameras with id " + camera->Id());
        return;
    }
    m_cameras[camera->Id()] = camera;
    // Other cameras are just recorded, and stay idle until a snap, a transition or an effect names
    // them.
    if (!camera->m_isStartCamera) return;
    m_activeCameras.clear();
    camera->ActivateBehaviours();
    m_activeCameras.push_back(camera);
}

// Logs an error when the camera is missing; FindCamera is for callers to whom that is no error.
Handle<VirtualCamera> CameraManager::GetCamera(const std::string& id) const {
    const Handle<VirtualCamera> camera = Lookup(m_cameras, id);
    if (!camera) Assert::LogError("Failed to find camera " + id);
    return camera;
}

Handle<VirtualCamera> CameraManager::FindCamera(const std::string& id) const { return Lookup(m_cameras, id); }

void CameraManager::AddTarget(const std::string& id, const Handle<Engine::Transform>& target) {
    m_cameraTargets[id] = target;
}

Handle<Engine::Transform> CameraManager::GetTarget(const std::string& id) const {
    const Handle<Engine::Transform> target = FindTarget(id);
    if (!target) Assert::LogError("Failed to find camera target " + id);
    return target;
}

Handle<Engine::Transform> CameraManager::FindTarget(const std::string& id) const { return Lookup(m_cameraTargets, id); }

// Clears before it looks the camera up. With an unknown id no camera is left active, and the
// engine's camera keeps its last pose.
void CameraManager::SnapToCamera(const std::string& cameraId) {
    Clear();
    // The list is emptied before the behaviours are told, so an effect pushed by one of them is
    // kept.
    Deactivate(std::exchange(m_activeEffects, {}));

    const Handle<VirtualCamera> camera = GetCamera(cameraId);
    if (!camera) {
        Debug::LogError("Failed to find camera " + cameraId);
        return;
    }
    camera->ActivateBehaviours();
    m_activeCameras = {camera};
}

Ref<CameraTransition> CameraManager::TransitionToCamera(const std::string& targetCameraId, float time,
                                                        CurveUtils::CurveType easeType) {
    // A blend needs a duration and a camera to leave. Without either this is a snap, and null
    // tells the caller there is nothing to wait for.
    if (time > 0 && !m_activeCameras.empty())
        return AddTransition(targetCameraId, Engine::Make<CurveTransition>(time, easeType));
    SnapToCamera(targetCameraId);
    return nullptr;
}

Ref<CameraTransition> CameraManager::AddTransition(const std::string& targetCameraId,
                                                   const Ref<CameraTransition>& transition) {
    const Handle<VirtualCamera> target = GetCamera(targetCameraId);
    if (!target) return nullptr;
    target->ActivateBehaviours();

    // With nothing to come from, the target is its own start. During a transition the new one
    // starts from the last in the queue and not from a camera: if A is blending to B when C is
    // asked for, the move to C begins at the moving mix of A and B.
    Handle<CameraTrackable> start = target;
    if (IsTransitioning()) {
        start = m_transitions.back();
    } else if (!m_activeCameras.empty() && m_activeCameras.back()) {
        start = m_activeCameras.back();
    }
    transition->Init(start, target);
    m_transitions.push_back(transition);

    // Keeps each camera in the list once, with the target last, which is where IsBeingUsed looks
    // for it. Going back to A from [A, B] gives [B, A].
    std::erase(m_activeCameras, target);
    m_activeCameras.push_back(target);
    return transition;
}

// Leaves the effects alone; SnapToCamera drops those itself.
void CameraManager::Clear() {
    Deactivate(m_activeCameras);
    m_activeCameras.clear();
    m_transitions.clear();
}

// Effects are applied in the order they were pushed, each on top of the one before.
void CameraManager::PushCameraEffect(const std::string& cameraId) {
    const Handle<VirtualCamera> camera = GetCamera(cameraId);
    if (!camera) return;
    camera->ActivateBehaviours();
    m_activeEffects.push_back(camera);
}

void CameraManager::RemoveCameraEffect(const std::string& cameraId) {
    const Handle<VirtualCamera> camera = GetCamera(cameraId);
    if (!camera) return;
    camera->DeactivateBehaviours();
    if (const auto first = std::ranges::find(m_activeEffects, camera); first != m_activeEffects.end())
        m_activeEffects.erase(first);
}

bool CameraManager::IsCameraActive(const Handle<VirtualCamera>& camera) const {
    // The null test matters: cameras that have gone leave null entries in the list until the next
    // update, and a null handle would match them.
    return camera && std::ranges::count(m_activeCameras, camera) > 0;
}

bool CameraManager::IsCameraActive(const std::string& id) const { return IsCameraActive(Lookup(m_cameras, id)); }

// In use means being the last active camera or either end of a queued transition.
bool CameraManager::IsBeingUsed(const Handle<CameraTrackable>& trackable) const {
    if (!m_activeCameras.empty() && m_activeCameras.back() == trackable) return true;
    return std::ranges::any_of(m_transitions, [&](const Ref<CameraTransition>& transition) {
        return transition->Start() == trackable || transition->Target() == trackable;
    });
}

// Gives the camera longest in the list. In a blend from A to B the list is [A, B], so this is A
// until the blend has finished. Without an active camera the id is empty.
std::string CameraManager::GetActiveCameraId() const {
    return !m_activeCameras.empty() && m_activeCameras.front() ? m_activeCameras.front()->Id() : std::string();
}

void CameraManager::Awake() {
    *g_instance = this;
    m_camera = Engine::Camera::Main();
}

void CameraManager::FixedUpdate() {
    if (m_updateMode != eUpdateMode::Fixed) return;
    // Effects are timed by the unscaled delta times the time scale, while cameras and transitions
    // take DeltaTime. LateUpdate uses DeltaTime for both.
    const float frameDt = Engine::Time::UnscaledDeltaTime() * Engine::Time::TimeScale();
    UpdateCameras(Engine::Time::DeltaTime());
    ProcessFrame(Engine::Time::DeltaTime(), frameDt);
}

void CameraManager::LateUpdate() {
    if (m_updateMode != eUpdateMode::Late) return;
    UpdateCameras(Engine::Time::DeltaTime());
    ProcessFrame(Engine::Time::DeltaTime(), Engine::Time::DeltaTime());
}

void CameraManager::UpdateCameras(float dt) {
    // The loops below use the handles without testing them, so null ones have to go first.
    std::erase(m_activeCameras, nullptr);
    // The behaviours may change the list: those of the cameras active when the update began run. There is one, or two
    // during a transition, so they are held off the heap.
    constexpr std::size_t kFew = 4;
    const std::size_t count = m_activeCameras.size();
    if (count > kFew) {
        for (const Handle<VirtualCamera>& camera : std::vector(m_activeCameras)) camera->UpdateBehaviours(dt);
        return;
    }
    std::array<Handle<VirtualCamera>, kFew> cameras;
    std::ranges::copy(m_activeCameras, cameras.begin());
    for (std::size_t i = 0; i < count; ++i) cameras[i]->UpdateBehaviours(dt);
}

void CameraManager::ProcessFrame(float dt, float effectDt) {
    // Goes from oldest to newest, because a later transition may start from an earlier one and
    // should see it already advanced.
    for (const Ref<CameraTransition>& transition : m_transitions) transition->Advance(dt);
    DropFinishedTransitions();

    const CameraTrackable* const source = PoseSource();
    // With no source the engine's camera stays where it was. Calling Camera() also renews
    // m_camera, which is dereferenced below.
    if (!source || !Camera()) return;
    const CameraPose pose = ApplyEffects(source->Pose(), effectDt);
    Engine::Camera& camera = *m_camera;
    camera.fieldOfView = pose.fov;
    Place(*camera.GetTransform(), pose);
}

void CameraManager::DropFinishedTransitions() {
    // Only the front is dropped. A transition that finishes behind one still running stays queued
    // until that one is done.
    while (IsTransitioning() && m_transitions.front()->IsFinished()) {
        // The reference keeps the transition alive after it leaves the queue, while its two ends
        // are read. It must leave before they are released, or IsBeingUsed would still find it and
        // keep both cameras running.
        const Ref<CameraTransition> finished = m_transitions.front();
        m_transitions.erase(m_transitions.begin());
        ReleaseIfUnused(finished->Start());
        ReleaseIfUnused(finished->Target());
    }
}

void CameraManager::ReleaseIfUnused(const Handle<CameraTrackable>& trackable) {
    // The start may itself be a transition; the cast then gives null, which is not active, and
    // nothing is released. When a lone blend from A to B ends, A is deactivated and removed, while
    // B stays as the last active camera.
    const Handle<VirtualCamera> camera = trackable.As<VirtualCamera>();
    if (!IsCameraActive(camera) || IsBeingUsed(camera)) return;
    camera->DeactivateBehaviours();
    std::erase(m_activeCameras, camera);
}

CameraTrackable* CameraManager::PoseSource() const {
    // The newest transition decides the view, since any earlier one still running feeds into it as
    // its start.
    if (IsTransitioning()) return m_transitions.back().Get();
    if (m_activeCameras.empty()) return nullptr;
    Assert::Test(m_activeCameras.size() == 1, "More than one camera active without transition");
    return m_activeCameras.front().Get();
}

CameraPose CameraManager::ApplyEffects(CameraPose pose, float dt) const {
    // Each effect camera is first set to the pose so far, then its behaviours change it and the
    // result goes on to the next. If the view has a fov of 60 and the first effect makes it 55,
    // the second begins at 55. What an effect camera's own transform and fov held before is
    // overwritten on every update.
    for (const Handle<VirtualCamera>& effect : std::vector(m_activeEffects)) {
        if (!effect) continue;
        effect->m_fov = pose.fov;
        Place(*effect->GetTransform(), pose);
        effect->UpdateBehaviours(dt);
        pose = effect->Pose();
    }
    return pose;
}

}  // namespace KW::CameraManager
