#pragma once

#include <tsl/ordered_map.h>

#include <string>
#include <vector>

#include "framework/core/SingletonComponent.h"
#include "framework/frontend/flow/FEFlowFsm.h"

namespace Engine {
class Dictionary;
}

namespace KW::Frontend {

/// Owns the flows below its object and those loaded from FEFlowFsms/, keeps them in named stacks, and routes events
/// and payloads to them. An empty stack name means the primary stack; a silo's name finds the stack that it is on.
class FEFlowController final : public SingletonComponent<FEFlowController> {
public:
    /// Queues the payload and sends the event to the stack's active flow. Returns whether that had a transition for it.
    bool SendFlowEvent(const std::string& eventName, const std::string& stackName = {},
                       const Engine::Ref<IFlowStateData>& stateData = {});
    bool SendFlowEvent(const std::string& eventName, const Engine::Ref<IFlowStateData>& stateData) {
        return SendFlowEvent(eventName, "", stateData);
    }
    bool HandlesTransition(const std::string& eventName, const std::string& stackName = {});
    /// Whether the name finds a stack: a silo's is gone once it is popped.
    bool HasStack(const std::string& stackName) { return TryGetStack(stackName) != nullptr; }

    /// Pushing a silo that is already on the stack cuts the stack back to it, and starts it afresh.
    void PushFlowFsm(const std::string& fsmName, const std::string& overrideEnterEvent = {},
                     const std::string& stackName = {}, const Engine::Ref<IFlowStateData>& stateData = {},
                     const FEFlowFsm::ExitCallback& exitCallback = {});
    void PushFlowFsm(const std::string& fsmName, const Engine::Ref<IFlowStateData>& stateData) {
        PushFlowFsm(fsmName, "", "", stateData);
    }
    void PushFlowFsm(const std::string& fsmName, const std::string& overrideEnterEvent,
                     const Engine::Ref<IFlowStateData>& stateData) {
        PushFlowFsm(fsmName, overrideEnterEvent, "", stateData);
    }
    void PopFlowFsm(const std::string& fsmName, const std::string& exitEvent = {}, const std::string& stackName = {});
    /// Pops every silo of the stack, then sends "ON_GAME" to the primary one.
    void PopAllDynamicFlowFsm(const std::string& stackName = {});
    void RemoveAllChildFsms(const std::string& stackName = {});
    /// Drops every silo, child and payload, and sends "ON_REBOOT" to the bottom of each stack.
    void Reboot();

    /// Of the stack's top flow, not of its children.
    std::string GetCurrentStateName(const std::string& stackName = {});
    bool IsAtState(const std::string& stateName, const std::string& stackName = {});
    /// Whether it is on a stack, which a child never is.
    bool IsFlowFsmActive(const std::string& fsmName);
    /// Whether it is the one that its stack's events reach.
    bool IsTopFsm(const Engine::Handle<FEFlowFsm>& fsm);
    /// Throws for an unknown name.
    Engine::Handle<FEFlowFsm> GetFlowFsm(const std::string& fsmName) const { return m_flowFsms.at(fsmName); }
    /// Writes "flow_state".
    void PopulateParams(Engine::Dictionary& params);

    void AddStateData(const Engine::Ref<IFlowStateData>& stateData);
    /// The active flow's own; or else the newest queued, which it claims; or else, for a child, an ancestor's.
    template <class T>
    Engine::Ref<T> GetFlowStateData(const std::string& stackName = {}) {
        return ClaimStateData(&IsFlowData<T>, stackName).template As<T>();
    }
    /// The active flow's own, or its ancestors' as far as the first that is not a child. Claims nothing.
    template <class T>
    Engine::Ref<T> FindFlowStateDataOnStack(const std::string& stackName) {
        return FindStateDataOnStack(&IsFlowData<T>, stackName).template As<T>();
    }
    /// The oldest queued, or else any flow's. Claims nothing.
    template <class T>
    Engine::Ref<T> FindFlowStateData() const {
        return FindStateData(&IsFlowData<T>).template As<T>();
    }

    // For flows themselves.
    void RegisterSubFsm(const Engine::Handle<FEFlowFsm>& fsm);
    void UnregisterSubFsm(const Engine::Handle<FEFlowFsm>& fsm);

private:
    /// Bottom first.
    using Stack = std::vector<Engine::Handle<FEFlowFsm>>;

    void Awake() override;
    void Adopt(const Engine::Handle<FEFlowFsm>& fsm);

    Stack* TryGetStack(const std::string& stackName);
    /// These two log an error when there is no such stack.
    Stack* RequireStack(const std::string& stackName);
    Engine::Handle<FEFlowFsm> RecipientOf(const std::string& eventName, const std::string& stackName);

    Engine::Handle<FEFlowFsm> FindOrLoad(const std::string& fsmName);
    void PushSilo(Stack& stack, const Engine::Handle<FEFlowFsm>& silo, const std::string& fsmName,
                  const std::string& overrideEnterEvent, const FEFlowFsm::ExitCallback& exitCallback);
    void PopSilo(Stack& stack, const Engine::Handle<FEFlowFsm>& silo, const std::string& exitEvent);

    Engine::Ref<IFlowStateData> ClaimStateData(FlowDataTest wanted, const std::string& stackName);
    Engine::Ref<IFlowStateData> FindStateDataOnStack(FlowDataTest wanted, const std::string& stackName);
    Engine::Ref<IFlowStateData> FindStateData(FlowDataTest wanted) const;

    tsl::ordered_map<std::string, Engine::Handle<FEFlowFsm>> m_flowFsms;  ///< For a child, its template.
    Engine::Handle<FEFlowFsm> m_primaryFsm;
    tsl::ordered_map<std::string, Stack> m_stacks;  ///< Gains no entry after waking.
    FlowStateDataList m_stateDataStack;             ///< Not yet claimed, oldest first.
};

}  // namespace KW::Frontend
