/*
 * Runs one flow's graph together with a stack of child flows. An event goes to the topmost child,
 * or to the flow's own graph when there is none. Pushing a child activates an instance of its
 * template, records the flow below as its parent and sends the enter event; popping takes it off
 * the stack, may report to that parent through the exit callback, and deactivates the instance for
 * reuse. Payloads are disposed of when their flow is popped, disabled or told to remove its
 * children.
 */
#include "framework/frontend/flow/FEFlowFsm.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "engine/scene/Instantiate.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/frontend/flow/FEFlowController.h"

namespace KW::Frontend {

using namespace Engine;

ENGINE_REGISTER(FEFlowFsm);

void FEFlowFsm::Describe(Type<FEFlowFsm>& type) {
    type.Field("m_enterEvent", &FEFlowFsm::m_enterEvent)
        .Field("m_type", &FEFlowFsm::m_type)
        .Field("m_stackName", &FEFlowFsm::m_stackName);
}

void FEFlowFsm::Start() {
    Assert::TestFormat(static_cast<bool>(GetFsm()), this, "Flow fsm {0} has no state machine", GetName());
    FEFlowController::Instance()->RegisterSubFsm(this);
}

void FEFlowFsm::OnDestroy() {
    if (const auto controller = FEFlowController::Instance()) controller->UnregisterSubFsm(this);
}

Handle<StateMachine> FEFlowFsm::GetFsm() const { return GetComponent<StateMachine>(); }

std::string FEFlowFsm::GetCurrentStateName() const {
    const Handle<StateMachine> fsm = GetFsm();
    return fsm ? fsm->ActiveStateName() : "";
}

// One level is enough, since PushChildFsm asserts that a child gets no children. The handle can be
// empty even with a child on the stack, so callers test it.
Handle<FEFlowFsm> FEFlowFsm::GetActiveFsm() { return HasChildFSM() ? m_childFsmsStack.back() : this; }

bool FEFlowFsm::IsAtChildStack(const std::string& name) const {
    return HasChildFSM() && m_childFsmsStack.back() && m_childFsmsStack.back()->GetName() == name;
}

bool FEFlowFsm::HandlesTransition(const std::string& eventName) {
    const Handle<FEFlowFsm> active = GetActiveFsm();
    if (const Handle<StateMachine> fsm = active ? active->GetFsm() : nullptr) return fsm->HasTransition(eventName);
    Debug::LogErrorFormat("Null {0} on FEFlowFsm {1} on stack {2} when trying to handle event {3}",
                          std::string(active ? "fsm" : "child"), active ? active->GetName() : GetName(), m_stackName,
                          eventName);
    return false;
}

bool FEFlowFsm::SendFlowEvent(const std::string& eventName) {
    // Asked before sending, because the event can change the state that the answer is about. It is
    // sent even when the answer is false.
    const bool handled = HandlesTransition(eventName);
    if (const Handle<FEFlowFsm> active = GetActiveFsm()) active->SendToGraph(eventName);
    return handled;
}

void FEFlowFsm::SendToGraph(const std::string& eventName) const {
    if (const Handle<StateMachine> fsm = GetFsm()) fsm->SendEvent(eventName);
}

void FEFlowFsm::SetExitCallback(ExitCallback callback) {
    m_exitCallback = callback.IsSet() ? std::move(callback) : ExitCallback(this, &FEFlowFsm::DefaultExitCallback);
}

void FEFlowFsm::DefaultExitCallback(const Handle<FEFlowFsm>& parent, const std::string& exitEventName) {
    parent->SendToGraph(exitEventName);
}

void FEFlowFsm::OnPushed(const Handle<FEFlowFsm>& parentFsm, const std::string& stackName,
                         const std::string& overrideEnterEvent, const ExitCallback& exitCallback) {
    // All of this is recorded before the enter event goes out, since the graph may answer it by
    // pushing or popping flows.
    m_parent = parentFsm;
    m_parentState = m_parent ? m_parent->GetCurrentStateName() : "";
    m_stackName = stackName;
    SetExitCallback(exitCallback);
    SendToGraph(overrideEnterEvent.empty() ? m_enterEvent : overrideEnterEvent);
}

void FEFlowFsm::OnPopped(const std::string& exitEvent) {
    DisposeStateData();
    m_childFsmsStack.clear();
    // Taken first, since the parent may answer by pushing this flow again.
    const ExitCallback exitCallback = std::exchange(m_exitCallback, {});
    // A parent that has moved on is not told. If it was in "Shop" when it pushed this flow and is
    // in "Home" now, the exit event is dropped.
    if (!exitEvent.empty() && m_parent && m_parent->GetCurrentStateName() == m_parentState) {
        // The parent is passed as a copy, because a callback that pushes this flow again
        // overwrites m_parent.
        Guarded(this, [&] { exitCallback(Handle(m_parent), exitEvent); });
    }
}

void FEFlowFsm::PushChildFsm(const Handle<FEFlowFsm>& childTemplate, const std::string& overrideEnterEvent,
                             const ExitCallback& exitCallback) {
    const std::string& name = childTemplate->GetName();
    Assert::TestFormat(childTemplate->m_type == eType::Child, "Pushing non-child fsm {0}", name);
    Assert::TestFormat(m_type != eType::Child, "Pushing child fsm {0} to another child {1}", name, GetName());

    const Handle<FEFlowFsm> child = IdleInstanceOf(childTemplate);
    // Taken before the push, or the child would be its own parent. With A on the stack, B gets A
    // as its parent; on an empty stack it gets this flow.
    const Handle<FEFlowFsm> parent = GetActiveFsm();
    // Set ahead of OnPushed so that code run by the activation can already read it.
    child->m_stackName = m_stackName;
    child->GetSceneObject()->SetActive(true);
    m_childFsmsStack.push_back(child);
    child->OnPushed(parent, m_stackName, overrideEnterEvent, exitCallback);
}

// Makes a new instance only when no inactive one has the name. Pushing "Confirm" while one
// "Confirm" is active therefore adds a second, and both stay in m_children.
Handle<FEFlowFsm> FEFlowFsm::IdleInstanceOf(const Handle<FEFlowFsm>& childTemplate) {
    for (const Handle<FEFlowFsm>& child : m_children) {
        if (child && child->GetName() == childTemplate->GetName() && !child->GetSceneObject()->ActiveSelf()) {
            return child;
        }
    }
    const Handle<FEFlowFsm> child = Instantiate(childTemplate, GetTransform());
    // Reuse and popping both match by name, so the instance must bear the template's exactly.
    child->GetSceneObject()->SetName(childTemplate->GetName());
    m_children.push_back(child);
    return child;
}

void FEFlowFsm::PopChildFsm(const std::string& fsmName, const std::string& exitEvent) {
    const auto found = std::ranges::find_if(m_childFsmsStack.rbegin(), m_childFsmsStack.rend(),
                                            [&](const auto& child) { return child && child->GetName() == fsmName; });
    if (found == m_childFsmsStack.rend()) return Assert::LogError("Failed to find child fsm " + fsmName);
    Assert::TestFormat(found == m_childFsmsStack.rbegin(), "Popping child fsm {0} out of order", fsmName);

    // A copy, since std::erase must not be given a reference into the stack that it shifts.
    const Handle<FEFlowFsm> child = *found;  // NOLINT(performance-unnecessary-copy-initialization)
    // Off the stack before OnPopped, so that an exit callback finds the flow below on top.
    std::erase(m_childFsmsStack, child);
    child->OnPopped(exitEvent);
    // Deactivated last: while it is active IdleInstanceOf passes it over, so a callback that
    // pushes the same child gets another instance.
    if (std::ranges::count(m_childFsmsStack, child) == 0) child->GetSceneObject()->SetActive(false);
}

void FEFlowFsm::RemoveAllChildFsms() {
    // Covers instances that are off the stack too, and loops over a copy because deactivating can
    // run code that changes m_children.
    for (const Handle<FEFlowFsm>& child : std::vector(m_children)) {
        if (child) child->GetSceneObject()->SetActive(false);
    }
    m_childFsmsStack.clear();
    DisposeStateData();
}

void FEFlowFsm::DisposeStateData() {
    // The list is emptied first, so that a Dispose that leads back here finds nothing to dispose
    // of twice.
    for (const Ref<IFlowStateData>& stateData : std::exchange(m_stateData, {})) {
        if (const auto disposable = stateData.As<IDisposable>()) Guarded(this, [&] { disposable->Dispose(); });
    }
}

bool FEFlowFsm::IsStateDataBeingUsed(const Ref<IFlowStateData>& stateData) const {
    return std::ranges::count(m_stateData, stateData) > 0 ||
           std::ranges::any_of(m_childFsmsStack,
                               [&](const auto& child) { return child && child->IsStateDataBeingUsed(stateData); });
}

Ref<IFlowStateData> FEFlowFsm::GetFlowStateData(FlowDataTest wanted) const {
    const auto found = std::ranges::find_if(m_stateData.rbegin(), m_stateData.rend(), wanted);
    return found != m_stateData.rend() ? *found : nullptr;
}

// Searches from the bottom child up: with A below B and both holding a match, A's newest is
// returned.
Ref<IFlowStateData> FEFlowFsm::GetStateDataFromChildren(FlowDataTest wanted) const {
    for (const Handle<FEFlowFsm>& child : m_childFsmsStack) {
        if (const Ref<IFlowStateData> found = child ? child->GetFlowStateData(wanted) : nullptr) return found;
    }
    return nullptr;
}

}  // namespace KW::Frontend
