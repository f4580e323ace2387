/*
 * Connects an action to the machine that runs it: events, variables and the owner are reached
 * through `m_machine`. Perform is the way into OnEnter, OnUpdate and OnExit, and refreshes the
 * bound fields before each call.
 */
#include "engine/graph/GraphAction.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"

namespace Engine {

std::string GraphAction::DebugName() const {
    if (!m_machine) return Object::DebugName();
    return Object::DebugName() + " in state " + m_machine->GetGraph()->states[m_state].name + " of " + Owner()->Path();
}

void GraphAction::Finish() {
    // Leave makes an action idle before its OnExit, so a Finish from there changes nothing.
    if (IsActive()) m_phase = ePhase::Finished;
}

void GraphAction::SendEvent(const std::string& event) const { m_machine->SendEvent(event); }

Handle<SceneObject> GraphAction::Owner() const { return m_machine->GetSceneObject(); }

GraphVariables& GraphAction::Variables() const { return m_machine->Variables(); }

const std::vector<Ref<GraphAction>>& GraphAction::StateActions() const { return m_machine->m_actions[m_state]; }

void GraphAction::Perform(void (GraphAction::*step)()) {
    const bool succeeded = Guarded(this, [&] {
        for (const Binding& binding : m_bindings) {
            const Value& value = Variables().Get(binding.variable);
            // A list field bound to a single value gets a list of one: 5 becomes {5}.
            const bool needsList = binding.field->type->kind == FieldType::eKind::List && !value.IsList();
            binding.field->set(static_cast<Object*>(this), needsList ? List{value} : value);
        }
        (this->*step)();
    });
    // A binding that throws ends the action as well, since it runs inside the same guard.
    if (!succeeded) Finish();
}

}  // namespace Engine
