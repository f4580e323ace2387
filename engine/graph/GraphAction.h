#pragma once

#include <string>
#include <vector>

#include "engine/graph/GraphVariables.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

class StateMachine;
struct FieldInfo;

/// One step of a state. A subclass registers itself and describes plain fields; a graph can bind any of them to one
/// of its variables, whose value the field then has whenever the action is called. A field that names a variable
/// to write is a text described with `.Names("variable")`.
class GraphAction : public Object {
public:
    /// From its OnEnter until it finishes or its state is left.
    bool IsActive() const { return m_phase == ePhase::Active; }
    bool IsFinished() const { return m_phase == ePhase::Finished; }

    std::string DebugName() const override;

    /// What keeps the action's settings from working on the object that its machine is on; empty when nothing does.
    /// A machine refuses to start with such an action.
    virtual std::string ErrorCheck(const SceneObject& /*owner*/) const { return {}; }

protected:
    virtual void OnEnter() {}
    /// Every frame until the action finishes.
    virtual void OnUpdate() {}
    /// When the state is left, for every action that was entered.
    virtual void OnExit() {}

    /// Once all its actions have finished, a state sends itself "FINISHED". A throw finishes the action too.
    void Finish();
    /// The graph takes the event when this call of the action returns. Empty text sends nothing.
    void SendEvent(const std::string& event) const;

    const Handle<StateMachine>& Machine() const { return m_machine; }
    /// The object that the machine is on.
    Handle<SceneObject> Owner() const;
    GraphVariables& Variables() const;
    /// Every action of this one's state, in order.
    const std::vector<Ref<GraphAction>>& StateActions() const;

private:
    friend class GraphReader;
    friend class StateMachine;

    enum class ePhase { Idle, Active, Finished };

    struct Binding {
        const FieldInfo* field;
        std::string variable;
    };

    void Perform(void (GraphAction::*step)());

    Handle<StateMachine> m_machine;
    std::vector<Binding> m_bindings;
    int m_state = 0;
    ePhase m_phase = ePhase::Idle;
};

}  // namespace Engine
