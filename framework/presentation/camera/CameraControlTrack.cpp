/*
 * Lets a timeline drive the camera manager. Mix reads each clip's weight: the first clip starts
 * the manager's own timed transition, and later ones pass their weight to a TimelineTransition
 * waiting in the manager's queue.
 */
#include "framework/presentation/camera/CameraControlTrack.h"

#include "engine/core/Type.h"
#include "framework/presentation/camera/CameraManager.h"

namespace KW::CameraManager {

ENGINE_REGISTER(CameraControlAsset);
ENGINE_REGISTER(CameraControlTrack);

void CameraControlAsset::Describe(Engine::Type<CameraControlAsset>& type) {
    type.Base<TimelineClip>().Field("m_camera", &CameraControlAsset::m_camera);
}

void CameraControlAsset::BlendIn(float weight) {
    // One transition serves the whole blend; a new one is made only when there is none or the last
    // has finished. If the camera is unknown, no handle is kept and the next update tries again.
    if (!m_transition || m_transition->IsFinished()) {
        const auto transition = Engine::Make<TimelineTransition>();
        if (!CameraManager::Instance()->AddTransition(m_camera, transition)) return;
        m_transition = transition;
    }
    m_transition->Weight = weight;
}

void CameraControlAsset::OnClipEnd() {
    // Left at its last weight, the transition would hold up the manager's queue for ever.
    if (m_transition && !m_transition->IsFinished()) m_transition->Weight = 1;
}

void CameraControlTrack::Describe(Engine::Type<CameraControlTrack>& type) {
    type.Base<TimelineTrack>()
        .Field("m_transitionInType", &CameraControlTrack::m_transitionInType)
        .Field("m_transitionInTime", &CameraControlTrack::m_transitionInTime);
}

void CameraControlTrack::Mix(float, float time) {
    for (const Engine::Ref<Engine::TimelineClip>& clip : clips) {
        const float weight = clip->WeightAt(time);
        // Clips that carry no weight yet must not queue a transition early.
        if (weight <= 0) continue;
        const auto shot = clip.As<CameraControlAsset>();
        if (clip != clips.front()) {
            shot->BlendIn(weight);
        } else if (!std::exchange(m_hasStarted, true)) {
            // Started once per play, since OnPlay resets the flag; repeating it each frame would
            // keep restarting the move.
            CameraManager::Instance()->TransitionToCamera(shot->m_camera, m_transitionInTime, m_transitionInType);
        }
    }
}

}  // namespace KW::CameraManager
