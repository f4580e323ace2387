#pragma once

#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "framework/frontend/flow/IFlowStateData.h"

namespace Engine {
class StateMachine;
}

namespace KW::Frontend {

/// Makes the graph on its object a node of the front end's flow, known by the object's name.
class FEFlowFsm final : public Engine::Component {
public:
    /// Primary and Secondary flows are the bottoms of stacks. A FeatureSilo is pushed on a stack, and has a screen
    /// stack of its own. A Child is pushed inside one of those, and shares its screen stack.
    ENGINE_ENUM(eType, Primary, Secondary, FeatureSilo, Child);

    /// Given the parent and the exit event.
    using ExitCallback = Engine::Callback<Engine::Handle<FEFlowFsm>, std::string>;

    static void Describe(Engine::Type<FEFlowFsm>& type);

    eType FlowType() const { return m_type; }
    /// Of both its flow stack and its screen stack.
    const std::string& StackName() const { return m_stackName; }
    /// The flow that it was pushed from.
    const Engine::Handle<FEFlowFsm>& Parent() const { return m_parent; }
    Engine::Handle<Engine::StateMachine> GetFsm() const;
    std::string GetCurrentStateName() const;

    bool HasChildFSM() const { return !m_childFsmsStack.empty(); }
    /// The topmost child, or else this flow.
    Engine::Handle<FEFlowFsm> GetActiveFsm();
    bool IsAtChildStack(const std::string& name) const;
    /// Whether the active flow has a transition for the event.
    bool HandlesTransition(const std::string& eventName);
    /// Whether it, or a child, has claimed the payload.
    bool IsStateDataBeingUsed(const Engine::Ref<IFlowStateData>& stateData) const;

    /// Runs when it is popped with an exit event while its parent is still in the state that pushed it.
    /// Without one, the parent's graph is sent the event.
    void SetExitCallback(ExitCallback callback);
    /// Also drops its own payloads. No exit callback runs.
    void RemoveAllChildFsms();

    // The flow controller's calls.
    void OnPushed(const Engine::Handle<FEFlowFsm>& parentFsm, const std::string& stackName,
                  const std::string& overrideEnterEvent, const ExitCallback& exitCallback);
    void OnPopped(const std::string& exitEvent);
    bool SendFlowEvent(const std::string& eventName);
    void PushChildFsm(const Engine::Handle<FEFlowFsm>& childTemplate, const std::string& overrideEnterEvent,
                      const ExitCallback& exitCallback);
    void PopChildFsm(const std::string& fsmName, const std::string& exitEvent);
    void SetFlowStateData(Engine::Ref<IFlowStateData> stateData) { m_stateData.push_back(std::move(stateData)); }
    /// The newest of its own.
    Engine::Ref<IFlowStateData> GetFlowStateData(FlowDataTest wanted) const;
    Engine::Ref<IFlowStateData> GetStateDataFromChildren(FlowDataTest wanted) const;

private:
    void Start() override;
    void OnDisable() override { RemoveAllChildFsms(); }
    void OnDestroy() override;

    void SendToGraph(const std::string& eventName) const;
    void DefaultExitCallback(const Engine::Handle<FEFlowFsm>& parent, const std::string& exitEventName);
    Engine::Handle<FEFlowFsm> IdleInstanceOf(const Engine::Handle<FEFlowFsm>& childTemplate);
    void DisposeStateData();

    std::string m_enterEvent = "ON_ENTER";
    eType m_type = eType::Primary;
    std::string m_stackName;

    Engine::Handle<FEFlowFsm> m_parent;
    std::string m_parentState;
    ExitCallback m_exitCallback;
    std::vector<Engine::Handle<FEFlowFsm>> m_childFsmsStack;  ///< Bottom first.
    std::vector<Engine::Handle<FEFlowFsm>> m_children;        ///< Every instance made so far, for use again.
    FlowStateDataList m_stateData;
};

}  // namespace KW::Frontend
