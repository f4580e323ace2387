/*
 * Takes a screen layer in and out as a state machine whose moves are routines. TransitionIn and
 * TransitionOut start Enter or Leave through Run, which stops a move still under way, so a layer
 * can turn back halfway. Enter activates the object and Leave deactivates it; in between they
 * drive the FELayerTransition components and notify the handlers that Init collected. Init must
 * therefore come before the first move. The canvas and camera layers are handlers too, and switch
 * their component on and off when notified.
 */
#include "framework/frontend/screens/FELayer.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/frontend/screens/FEScreenManager.h"

namespace KW::Frontend {

using namespace Engine;

namespace {

/// The transitions of one layer, for the length of one move in or out.
class RunningTransitions {
public:
    explicit RunningTransitions(const FELayer& layer)
        : m_transitions(layer.GetComponentsInChildren<FELayerTransition>(true)) {}

    void Start(void (FELayerTransition::*start)()) const { NotifyHandlers(m_transitions, start); }

    /// Returns whether any is still running. One that throws counts as finished, so that input is not locked for good.
    bool Update(bool (FELayerTransition::*update)(float)) {
        // With the last update at 10.00 and the clock now at 10.25, dt is 0.25 and 10.25 is kept
        // for the next call.
        const double now = Time::RealtimeSinceStartup();
        const auto dt = static_cast<float>(now - std::exchange(m_lastUpdate, now));
        bool running = false;
        for (const Handle<FELayerTransition>& transition : m_transitions) {
            // The |= does not short-circuit, so a transition is updated even when an earlier one
            // is still running. The handle is tested because a component can be destroyed during
            // the move.
            if (transition) Guarded(transition.Get(), [&] { running |= ((*transition).*update)(dt); });
        }
        return running;
    }

private:
    Handlers<FELayerTransition> m_transitions;
    double m_lastUpdate = Time::RealtimeSinceStartup();
};

}  // namespace

ENGINE_REGISTER(FELayer);

bool FELayer::IsTransitioningOut() const { return m_state == eState::TRANSITIONING_OUT && IsTransitioningAndActive(); }

// While Enter waits for MayTransitionIn, the state is already TRANSITIONING_IN but the object may
// still be inactive.
bool FELayer::IsTransitioningAndActive() const { return IsTransitioning() && GetSceneObject()->ActiveInHierarchy(); }

void FELayer::Init() {
    // Set before the object is activated, so that a nested call returns at once. The lists below
    // are collected only here, so a handler added later is not notified.
    if (std::exchange(m_initialised, true)) return;
    m_screenActivatedHandlers = GetComponentsInChildren<IScreenActivatedHandler>(true);
    m_transInFinishHandlers = GetComponentsInChildren<ITransitionInFinishHandler>(true);
    m_transOutStartHandlers = GetComponentsInChildren<ITransitionOutStartHandler>(true);
    m_screenDisabledHandlers = GetComponentsInChildren<IScreenDisabledHandler>(true);
    m_focusHandlers = GetComponentsInChildren<IFocusHandler>(true);
    m_backButtonHandlers = GetComponentsInChildren<IBackButtonHandler>(true);

    GetSceneObject()->SetActive(true);
    FEScreenManager& manager = *FEScreenManager::Instance();
    manager.RegisterLayer(this);
    if (!manager.IsLayerVisible(this)) GetSceneObject()->SetActive(false);
}

void FELayer::TransitionIn() {
    if (m_state == eState::OUT || m_state == eState::TRANSITIONING_OUT) Run(Enter());
}

void FELayer::TransitionOut() {
    if (m_state == eState::IN || m_state == eState::TRANSITIONING_IN) Run(Leave());
}

void FELayer::UpdateFocus(bool isInitial) {
    if (m_pendingHasFocus == m_hasFocus) return;
    // Only gaining focus is announced; losing it is silent.
    m_hasFocus = m_pendingHasFocus;
    if (m_hasFocus) NotifyHandlers(m_focusHandlers, &IFocusHandler::OnFocus, isInitial);
}

bool FELayer::BackButtonPressed() const { return OfferBackButton(m_backButtonHandlers); }

void FELayer::OnDestroy() {
    // The routine runs on the screen manager, so destroying this object is not relied on to end
    // it.
    m_transition.Stop();
    if (const auto manager = FEScreenManager::Instance()) manager->UnregisterLayer(this);
    NotifyHandlers(m_screenDisabledHandlers, &IScreenDisabledHandler::OnScreenDisabled);
}

void FELayer::Run(Routine transition) {
    m_transition.Stop();
    // The layer's own object is inactive for part of the time.
    m_transition = FEScreenManager::Instance()->StartRoutine(std::move(transition));
}

Routine FELayer::Enter() {
    // Set before the wait, so that a TransitionOut during it is accepted and replaces this
    // routine.
    m_state = eState::TRANSITIONING_IN;
    while (!FEScreenManager::Instance()->MayTransitionIn()) co_await NextFrame();
    GetSceneObject()->SetActive(true);
    NotifyHandlers(m_screenActivatedHandlers, &IScreenActivatedHandler::OnScreenActivated);

    RunningTransitions transitions(*this);
    transitions.Start(&FELayerTransition::StartTransitionIn);
    while (transitions.Update(&FELayerTransition::UpdateTransitionIn)) co_await NextFrame();

    NotifyHandlers(m_transInFinishHandlers, &ITransitionInFinishHandler::OnTransitionInFinish);
    // Focus given by SetFocus during the move is announced here, while the state is still
    // TRANSITIONING_IN.
    UpdateFocus(true);
    m_state = eState::IN;
}

Routine FELayer::Leave() {
    RunningTransitions transitions(*this);
    // Must be tested before the state changes. A layer caught on its way in gets no
    // StartTransitionOut, only the updates, so its transitions have to turn back from where they
    // are.
    if (m_state == eState::IN) transitions.Start(&FELayerTransition::StartTransitionOut);
    m_state = eState::TRANSITIONING_OUT;
    m_pendingHasFocus = m_hasFocus = false;
    NotifyHandlers(m_transOutStartHandlers, &ITransitionOutStartHandler::OnTransitionOutStart);

    // A frame passes after the last update too, so even a layer without transitions stays active
    // for one more frame.
    for (bool running = true; running;) {
        running = transitions.Update(&FELayerTransition::UpdateTransitionOut);
        co_await NextFrame();
    }

    m_state = eState::OUT;
    NotifyHandlers(m_screenDisabledHandlers, &IScreenDisabledHandler::OnScreenDisabled);
    GetSceneObject()->SetActive(false);
}

ENGINE_REGISTER(FECanvasLayer);

void FECanvasLayer::Describe(Type<FECanvasLayer>& type) { type.Base<FELayer>().Requires<Canvas>(); }

void FECanvasLayer::SetRaycasterEnabled(bool enable) {
    if (m_raycaster) m_raycaster->SetEnabled(enable);
}

void FECanvasLayer::Init() {
    // Without this, a second call would switch off the canvas of a layer that is already showing.
    if (IsInitialised()) return;
    m_canvas = GetComponent<Canvas>();
    m_raycaster = GetComponent<GraphicRaycaster>();
    // Switched off before the base class activates the object, so that the canvas stays off until
    // OnScreenActivated.
    m_canvas->SetEnabled(false);
    SetRaycasterEnabled(false);
    FELayer::Init();
}

void FECanvasLayer::SetDepth(int depth) { m_canvas->sortingOrder = depth; }

void FECanvasLayer::OnScreenActivated() { m_canvas->SetEnabled(true); }

void FECanvasLayer::OnScreenDisabled() {
    // FELayer::OnDestroy can also lead here, when the canvas may already be gone.
    if (m_canvas) m_canvas->SetEnabled(false);
}

ENGINE_REGISTER(FECameraLayer);

void FECameraLayer::Describe(Type<FECameraLayer>& type) {
    type.Base<FELayer>().Field("m_camera", &FECameraLayer::m_camera);
}

void FECameraLayer::SetDepth(int depth) {
    if (m_camera) m_camera->depth = static_cast<float>(depth);
}

void FECameraLayer::OnScreenActivated() { m_camera->SetEnabled(true); }

void FECameraLayer::OnScreenDisabled() {
    if (m_camera) m_camera->SetEnabled(false);
}

void FECameraLayer::Awake() {
    // A camera already set in the field is kept.
    if (!m_camera) m_camera = GetComponent<Camera>();
}

}  // namespace KW::Frontend
