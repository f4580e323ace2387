/*
 * Graph actions through which a state machine pushes flows, pops its own, sends flow events and
 * waits to be on top, by way of the FEFlowController singleton. Those derived from FlowAction take
 * the stack from the FEFlowFsm on their own object, so they act on the stack that the flow is on;
 * the event senders need no such flow and go by a stack name instead.
 */
#include "framework/frontend/flow/FlowActions.h"

#include "engine/core/Type.h"
#include "framework/frontend/flow/FEFlowController.h"

namespace KW::Frontend::FsmActions {

using namespace Engine;

FEFlowFsm& FlowAction::OwnFlow() const {
    const Handle<FEFlowFsm> flow = Owner()->GetComponent<FEFlowFsm>();
    if (!flow) throw std::logic_error("This action belongs in a graph whose object has an FEFlowFsm");
    return *flow;
}

std::string FlowAction::OwnStack() const { return OwnFlow().StackName(); }

class PushFlowFsm final : public FlowAction {
public:
    static void Describe(Type<PushFlowFsm>& type) {
        type.Field("m_fsmName", &PushFlowFsm::m_fsmName)
            .Field("m_overrideEnterEvent", &PushFlowFsm::m_overrideEnterEvent);
    }

private:
    void OnEnter() override {
        FEFlowController::Instance()->PushFlowFsm(m_fsmName, m_overrideEnterEvent, OwnStack());
        Finish();
    }

    std::string m_fsmName;
    std::string m_overrideEnterEvent;
};
ENGINE_REGISTER(PushFlowFsm);

/// Pops the flow that runs it.
class PopFlowFsm final : public FlowAction {
public:
    static void Describe(Type<PopFlowFsm>& type) { type.Field("m_parentExitEvent", &PopFlowFsm::m_parentExitEvent); }

private:
    void OnEnter() override {
        FEFlowController::Instance()->PopFlowFsm(Owner()->Name(), m_parentExitEvent, OwnStack());
        Finish();
    }

    // Left empty, it makes OnPopped skip the exit callback, so the parent hears nothing.
    std::string m_parentExitEvent = "ON_DONE";
};
ENGINE_REGISTER(PopFlowFsm);

/// To the primary stack.
class SendFEFlowEvent : public GraphAction {
public:
    static void Describe(Type<SendFEFlowEvent>& type) { type.Field("m_eventID", &SendFEFlowEvent::m_eventID); }

protected:
    // Stays empty in this class, which selects the primary stack. It is protected so that
    // SendFEFlowEventToStack can expose it as a field while reusing OnEnter.
    std::string m_stackName;

private:
    void OnEnter() override {
        FEFlowController::Instance()->SendFlowEvent(m_eventID, m_stackName);
        Finish();
    }

    std::string m_eventID;
};
ENGINE_REGISTER(SendFEFlowEvent);

class SendFEFlowEventToStack final : public SendFEFlowEvent {
public:
    static void Describe(Type<SendFEFlowEventToStack>& type) {
        type.Base<SendFEFlowEvent>().Field("m_stackName", &SendFEFlowEventToStack::m_stackName);
    }
};
ENGINE_REGISTER(SendFEFlowEventToStack);

/// Waits until nothing is above the flow that runs it.
class WaitUntilTopFsm final : public FlowAction {
    // Checks at once, so a flow that is already on top does not wait for an update.
    void OnEnter() override { OnUpdate(); }
    void OnUpdate() override {
        if (FEFlowController::Instance()->IsTopFsm(&OwnFlow())) Finish();
    }
};
ENGINE_REGISTER(WaitUntilTopFsm);

}  // namespace KW::Frontend::FsmActions
