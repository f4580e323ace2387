/*
 * Shows one named state at a time by switching child objects on and off, and provides components
 * and a graph action that choose the state. SetState records the name and then compares each
 * child's name with it. Waking turns every child on; enabling and a routine one frame later bring
 * them back to the current state. The switches and the action go through SetState, so asking for
 * the state already held does nothing.
 */
#include "framework/frontend/SimpleStateMachine.h"

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "engine/scene/Transform.h"
#include "framework/core/Debug.h"

namespace KW::Frontend {

using namespace Engine;

namespace {

void ForEachChild(const Component& parent, FunctionRef<void(SceneObject&)> visit) {
    // Walks a copy of the list, since switching a child on or off can run code that adds or
    // removes children. The check skips a child that such code has destroyed.
    for (const Handle<Transform>& child : std::vector(parent.GetTransform()->Children())) {
        if (child) visit(*child->GetSceneObject());
    }
}

}  // namespace

ENGINE_REGISTER(SimpleStateMachine);

void SimpleStateMachine::Describe(Type<SimpleStateMachine>& type) {
    type.Field("m_state", &SimpleStateMachine::m_state).Handler("SetState", &SimpleStateMachine::SetState);
}

void SimpleStateMachine::SetState(const std::string& state) {
    if (IsState(state)) return;
    // The name must be stored first, because ShowCurrentState compares the children with it.
    m_state = state;
    ShowCurrentState();
}

// Returns the first child of that name, active or not, and null when there is none.
// ShowCurrentState, by contrast, activates every child that has the name.
Handle<SceneObject> SimpleStateMachine::GetStateObject(std::string_view state) const {
    for (const Handle<Transform>& child : GetTransform()->Children()) {
        if (child->GetName() == state) return child->GetSceneObject();
    }
    return nullptr;
}

Handle<Transform> SimpleStateMachine::GetCurrentStateTransform() const {
    const Handle<SceneObject> object = GetCurrentStateGameObject();
    return object ? object->GetTransform() : nullptr;
}

void SimpleStateMachine::Awake() {
    // Every state wakes once, so that its components are ready before it is first shown.
    ForEachChild(*this, [](SceneObject& child) { child.SetActive(true); });
    // The routine is started only on an active object. Otherwise OnEnable hides the other states
    // when the object is enabled.
    if (GetSceneObject()->ActiveInHierarchy()) StartRoutine(HideOtherStatesNextFrame());
}

void SimpleStateMachine::ShowCurrentState() {
    ForEachChild(*this, [this](SceneObject& child) { child.SetActive(IsState(child.Name())); });
}

// Reads the state after the wait, so one set in the meantime is the one kept. It only hides: the
// current state's object is left as it is.
Routine SimpleStateMachine::HideOtherStatesNextFrame() {
    co_await NextFrame();
    ForEachChild(*this, [this](SceneObject& child) {
        if (!IsState(child.Name())) child.SetActive(false);
    });
}

/// Sets the state of the machine beside it whenever it wakes or is enabled.
class StateSwitch : public Component {
protected:
    virtual const std::string& ChosenState() const = 0;

private:
    void Awake() override { SwitchState(); }
    void OnEnable() override { SwitchState(); }
    void SwitchState() const {
        // Without a machine on the object, nothing happens and nothing is logged.
        if (const auto machine = GetComponent<SimpleStateMachine>()) machine->SetState(ChosenState());
    }
};

class SwitchStateForGraphicsAPI final : public StateSwitch {
public:
    static void Describe(Type<SwitchStateForGraphicsAPI>& type) {
        type.Field("m_glesState", &SwitchStateForGraphicsAPI::m_glesState)
            .Field("m_metalState", &SwitchStateForGraphicsAPI::m_metalState)
            .Field("m_isMetal", &SwitchStateForGraphicsAPI::m_isMetal);
    }

private:
    // m_isMetal comes from the component's fields and is false by default, which chooses
    // m_glesState.
    const std::string& ChosenState() const override { return m_isMetal ? m_metalState : m_glesState; }

    std::string m_glesState;
    std::string m_metalState;
    bool m_isMetal = false;
};
ENGINE_REGISTER(SwitchStateForGraphicsAPI);

/// Every platform that the game is built for takes the Android state.
class SwitchStateForPlatform final : public StateSwitch {
public:
    static void Describe(Type<SwitchStateForPlatform>& type) {
        type.Field("m_androidState", &SwitchStateForPlatform::m_androidState)
            .Field("m_iosState", &SwitchStateForPlatform::m_iosState);
    }

private:
    const std::string& ChosenState() const override { return m_androidState; }

    std::string m_androidState;
    std::string m_iosState;
};
ENGINE_REGISTER(SwitchStateForPlatform);

namespace FsmActions {

// Sets the state of a machine from a graph, and finishes as soon as it is entered.
class SetSimpleStateMachine final : public GraphAction {
public:
    static void Describe(Type<SetSimpleStateMachine>& type) {
        type.Field("m_stateMachine", &SetSimpleStateMachine::m_stateMachine)
            .Field("m_state", &SetSimpleStateMachine::m_state);
    }

private:
    void OnEnter() override {
        // The machine found is kept in the field, so later entries skip the search.
        if (!m_stateMachine) m_stateMachine = Owner()->GetComponent<SimpleStateMachine>();
        if (m_stateMachine) {
            m_stateMachine->SetState(m_state);
        } else {
            Debug::LogError("Null SimpleStateMachine in SetSimpleStateMachine action in " + Owner()->ToString(),
                            Owner().Get());
        }
        // Reached after an error too, so that a missing machine does not hold the graph up.
        Finish();
    }

    Handle<SimpleStateMachine> m_stateMachine;  ///< By default the owner's.
    std::string m_state;
};
ENGINE_REGISTER(SetSimpleStateMachine);

}  // namespace FsmActions
}  // namespace KW::Frontend
