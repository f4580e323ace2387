// The graph actions that drive the camera. Only assets name them, so they have no header.

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/presentation/camera/CameraManager.h"
#include "framework/presentation/camera/TimelineManager.h"

namespace KW::CameraManager::FsmActions {

using CurveUtils::CurveType;

// Adds an effect camera and finishes at once. The effect stays on after the action, until
// RemoveCameraEffect or a snap takes it off.
class ApplyCameraEffect final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<ApplyCameraEffect>& type) { type.Field("m_id", &ApplyCameraEffect::m_id); }

private:
    void OnEnter() override {
        CameraManager::Instance()->PushCameraEffect(m_id);
        Finish();
    }

    std::string m_id;
};

class SnapToCamera final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<SnapToCamera>& type) { type.Field("m_id", &SnapToCamera::m_id); }

private:
    void OnEnter() override {
        // An empty id leaves the camera alone. Passed on, it would clear the active cameras,
        // transitions and effects before the lookup could fail.
        if (!m_id.empty()) CameraManager::Instance()->SnapToCamera(m_id);
        Finish();
    }

    std::string m_id;
};

/// Starts a transition, and may wait until it has finished or been cut short.
class TransitionAction : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<TransitionAction>& type) {
        type.Field("m_id", &TransitionAction::m_id).Field("m_waitForFinish", &TransitionAction::m_waitForFinish);
    }

protected:
    // Returns null when there is nothing to wait for, as after a snap or for an unknown camera;
    // the action then finishes on entry whatever m_waitForFinish says.
    virtual Engine::Ref<CameraTransition> StartTransition(CameraManager& manager) = 0;

    std::string m_id;

private:
    void OnEnter() override {
        m_transition = StartTransition(*CameraManager::Instance());
        if (!m_waitForFinish || !m_transition) Finish();
    }
    void OnUpdate() override {
        // The manager's queue owns the transition and this action has just a handle. If a snap
        // empties the queue midway, the handle becomes null, which ends the wait as well.
        if (!m_transition || m_transition->IsFinished()) Finish();
    }

    bool m_waitForFinish = true;
    Engine::Handle<CameraTransition> m_transition;
};

class TransitionToCamera final : public TransitionAction {
public:
    static void Describe(Engine::Type<TransitionToCamera>& type) {
        type.Base<TransitionAction>()
            .Field("m_time", &TransitionToCamera::m_time)
            .Field("m_transitionType", &TransitionToCamera::m_transitionType);
    }

private:
    Engine::Ref<CameraTransition> StartTransition(CameraManager& manager) override {
        // Already there and at rest, so there is nothing to do. During a transition the active
        // cameras include the one being left, so being active does not mean the view will end up
        // there, and the transition is still added.
        if (manager.IsCameraActive(m_id) && !manager.IsTransitioning()) return nullptr;
        return manager.TransitionToCamera(m_id, m_time, m_transitionType);
    }

    // At the default of 0 the manager snaps, which also drops the effects and any queued
    // transitions.
    float m_time = 0;
    CurveType m_transitionType = CurveType::kSineInOut;
};

/// Flies along the first path that joins the two cameras; without one, blends.
class SplineTransitionToCamera final : public TransitionAction {
public:
    static void Describe(Engine::Type<SplineTransitionToCamera>& type) {
        type.Base<TransitionAction>()
            .Field("m_splines", &SplineTransitionToCamera::m_splines)
            .Field("m_defaultTime", &SplineTransitionToCamera::m_defaultTime)
            .Field("m_defaultTransitionType", &SplineTransitionToCamera::m_defaultTransitionType);
    }

private:
    Engine::Ref<CameraTransition> StartTransition(CameraManager& manager) override {
        // The first match wins, so the order of the list matters. During a transition
        // GetActiveCameraId gives the front of the active list: while A blends to B, paths are
        // looked for from A.
        for (const Engine::Ref<SplineTransition>& flight : m_splines) {
            // A copy, since the last flight along this path may still be under way.
            if (flight->IsForCameras(manager.GetActiveCameraId(), m_id))
                return manager.AddTransition(m_id, Engine::Make<SplineTransition>(*flight));
        }
        // With m_defaultTime at 0, having no matching path means a snap and no wait.
        return manager.TransitionToCamera(m_id, m_defaultTime, m_defaultTransitionType);
    }

    std::vector<Engine::Ref<SplineTransition>> m_splines;
    float m_defaultTime = 0;
    CurveType m_defaultTransitionType = CurveType::kSineInOut;
};

/// Plays a timeline from its beginning, and holds its end.
class StartTimeline final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<StartTimeline>& type) {
        type.Field("m_timelineName", &StartTimeline::m_timelineName)
            .Field("m_waitForFinish", &StartTimeline::m_waitForFinish);
    }

private:
    void OnEnter() override {
        m_timeline = TimelineManager::Instance()->StartTimeline(m_timelineName, Engine::eTimelineWrap::Hold);
        // A timeline that could not be started would never report an end, so the action finishes
        // straight away.
        if (!m_waitForFinish || !m_timeline) Finish();
    }
    void OnUpdate() override {
        // A null handle counts as finished too, so the graph does not hang if the director goes
        // away while playing.
        if (!m_timeline || !m_timeline->IsPlaying()) Finish();
    }

    std::string m_timelineName;
    bool m_waitForFinish = true;
    Engine::Handle<Engine::TimelineDirector> m_timeline;
};

// Holds the graph until the manager's transition queue is empty, then sends m_event. It looks from
// its first update and not on entry; with no transition under way, the event goes out on that
// update.
class WaitForCameraTransitions final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<WaitForCameraTransitions>& type) {
        type.Field("m_event", &WaitForCameraTransitions::m_event);
    }

private:
    void OnUpdate() override {
        if (CameraManager::Instance()->IsTransitioning()) return;
        SendEvent(m_event);
        Finish();
    }

    std::string m_event;
};

ENGINE_REGISTER(ApplyCameraEffect);
ENGINE_REGISTER(SnapToCamera);
ENGINE_REGISTER(TransitionToCamera);
ENGINE_REGISTER(SplineTransitionToCamera);
ENGINE_REGISTER(StartTimeline);
ENGINE_REGISTER(WaitForCameraTransitions);

}  // namespace KW::CameraManager::FsmActions
