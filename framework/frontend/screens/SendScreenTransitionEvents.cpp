/*
 * Forwards the notifications that a screen or layer gives its handlers to the state machine on the
 * same object, as named events. A full cycle sends the started and finished events of the way in,
 * then those of the way out, with focus events sent as focus changes. Each callback only picks a
 * name and passes it to Send, so the component keeps no state besides those names.
 */
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {

/// Turns the life of a screen or layer into events of the graph on its object. An empty name sends nothing.
class SendScreenTransitionEvents final : public Engine::Component,
                                         public IScreenActivatedHandler,
                                         public ITransitionInFinishHandler,
                                         public ITransitionOutStartHandler,
                                         public IScreenDisabledHandler,
                                         public IFocusHandler,
                                         public IUnfocusHandler {
public:
    static void Describe(Engine::Type<SendScreenTransitionEvents>& type) {
        using Self = SendScreenTransitionEvents;
        type.Field("m_transitionInStarted", &Self::m_transitionInStarted)
            .Field("m_transitionInFinished", &Self::m_transitionInFinished)
            .Field("m_transitionOutStarted", &Self::m_transitionOutStarted)
            .Field("m_transitionOutFinished", &Self::m_transitionOutFinished)
            .Field("m_focus", &Self::m_focus)
            .Field("m_unfocus", &Self::m_unfocus);
    }

    void OnScreenActivated() override { Send(m_transitionInStarted); }
    void OnTransitionInFinish() override { Send(m_transitionInFinished); }
    void OnTransitionOutStart() override { Send(m_transitionOutStarted); }
    void OnScreenDisabled() override { Send(m_transitionOutFinished); }
    // Whether this is the initial focus is dropped, so a graph cannot tell the first focus from a
    // later one.
    void OnFocus(bool) override { Send(m_focus); }
    void OnUnfocus() override { Send(m_unfocus); }

private:
    void Send(const std::string& eventName) const {
        // The graph is looked up at each event, so one added after this component is still found;
        // without one, the event is dropped.
        if (const auto fsm = GetComponent<Engine::StateMachine>()) fsm->SendEvent(eventName);
    }

    // These defaults hold for each name that is not set through its field.
    std::string m_transitionInStarted = "ON_TRANSITION_IN_STARTED";
    std::string m_transitionInFinished = "ON_TRANSITION_IN_FINISHED";
    std::string m_transitionOutStarted = "ON_TRANSITION_OUT_STARTED";
    std::string m_transitionOutFinished = "ON_TRANSITION_OUT_FINISHED";
    std::string m_focus = "ON_FOCUS";
    std::string m_unfocus = "ON_UNFOCUS";
};
ENGINE_REGISTER(SendScreenTransitionEvents);

}  // namespace KW::Frontend
