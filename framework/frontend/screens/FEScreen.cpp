/*
 * Relays the stages of a screen's life to the handler components beside it. Init gathers the
 * handlers, so it has to run before the other calls can reach them. An arriving screen waits in a
 * routine until nothing is leaving, then is activated and told of its focus; a departing one gives
 * up its focus first. Focus is kept as a wanted and a reported value, and handlers are called when
 * UpdateFocus finds that the two differ.
 */
#include "framework/frontend/screens/FEScreen.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"

namespace KW::Frontend {

using namespace Engine;

ENGINE_REGISTER(FEScreen);

void FEScreen::Describe(Type<FEScreen>& type) {
    type.Field("m_activeLayers", &FEScreen::m_activeLayers)
        .Field("m_sharesFocus", &FEScreen::m_sharesFocus)
        .Handler("SendFlowEvent", &FEScreen::SendFlowEvent);
}

bool FEScreen::IsLayerRequired(std::string_view layerName) const {
    return std::ranges::count(m_activeLayers, layerName) > 0;
}

void FEScreen::SendFlowEvent(const std::string& eventName) const {
    FEFlowController::Instance()->SendFlowEvent(eventName, m_stackName);
}

void FEScreen::Init() {
    if (GetTransform()->LocalPosition() != Vector3(0)) GetTransform()->SetLocalPosition(Vector3(0));
    m_updateHandlers = GetComponents<IScreenUpdateHandler>();
    m_focusHandlers = GetComponents<IFocusHandler>();
    m_unfocusHandlers = GetComponents<IUnfocusHandler>();
    m_activatedHandlers = GetComponents<IScreenActivatedHandler>();
    m_transInFinishHandlers = GetComponents<ITransitionInFinishHandler>();
    m_transOutStartHandlers = GetComponents<ITransitionOutStartHandler>();
    m_disabledHandlers = GetComponents<IScreenDisabledHandler>();
    m_backButtonHandlers = GetComponents<IBackButtonHandler>();
}

void FEScreen::InitLayers() const {
    for (const Handle<FELayer>& layer : GetComponentsInChildren<FELayer>(true)) layer->Init();
}

void FEScreen::UpdateFocus(bool isInitialFocus) {
    // Changes between two calls cancel out: if a focused screen's wanted value goes from true to
    // false and back to true, the values are equal here and no handler runs.
    if (m_pendingHasFocus == m_hasFocus) return;
    m_hasFocus = m_pendingHasFocus;
    if (m_hasFocus) {
        NotifyHandlers(m_focusHandlers, &IFocusHandler::OnFocus, isInitialFocus);
    } else {
        NotifyHandlers(m_unfocusHandlers, &IUnfocusHandler::OnUnfocus);
    }
}

void FEScreen::TransitionIn() {
    // Drops a wait left from an earlier arrival, so that two routines do not both activate the
    // screen.
    StopAllRoutines();
    StartRoutine(ActivateWhenClear());
}

void FEScreen::TransitionInFinished() const {
    NotifyHandlers(m_transInFinishHandlers, &ITransitionInFinishHandler::OnTransitionInFinish);
}

void FEScreen::TransitionOut() {
    // The manager has already withdrawn the wanted focus, so the unfocus handlers run before those
    // for the departure. Stopping the routines then cancels an arrival that is still waiting.
    UpdateFocus(false);
    StopAllRoutines();
    NotifyHandlers(m_transOutStartHandlers, &ITransitionOutStartHandler::OnTransitionOutStart);
}

void FEScreen::RemovedFromStack() const {
    NotifyHandlers(m_disabledHandlers, &IScreenDisabledHandler::OnScreenDisabled);
}

void FEScreen::UpdateCurrent() const { NotifyHandlers(m_updateHandlers, &IScreenUpdateHandler::OnScreenUpdate); }

bool FEScreen::BackButtonPressed() const { return OfferBackButton(m_backButtonHandlers); }

void FEScreen::Start() {
    FEScreenManager::Instance()->RegisterScreen(this);
    InitLayers();
}

void FEScreen::OnDestroy() {
    if (const auto manager = FEScreenManager::Instance()) manager->UnregisterScreen(this);
}

Routine FEScreen::ActivateWhenClear() {
    while (!FEScreenManager::Instance()->MayTransitionIn()) co_await NextFrame();
    NotifyHandlers(m_activatedHandlers, &IScreenActivatedHandler::OnScreenActivated);
    // Reports the focus as initial, unlike the manager's later calls. A screen that is not wanted
    // in focus gets no call.
    UpdateFocus(true);
}

}  // namespace KW::Frontend
