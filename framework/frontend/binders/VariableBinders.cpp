// Binders that pass a value on, to dictionaries and to graphs.

#include "engine/core/ScopeGuard.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "engine/platform/Culture.h"
#include "engine/scene/Transform.h"
#include "framework/core/utils/StateMachineVariableUtils.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"

using namespace Engine;

namespace KW::Frontend {

/// Deals a list of dictionaries out to its children's, in the alphabetical order of their names.
class DD_PopulateChildDataDictionaries final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override {
        if (!CheckIsCollection(val)) return;
        const List& items = val.AsList();
        // Gathered anew on every push, so children added, removed or renamed since the last one
        // are taken into account.
        const std::vector<Handle<UIDataDictionary>> children = SortedChildren();
        // The shorter side ends the loop. Three items for five children fill the first three and
        // leave the other two with their earlier values; items beyond the last child are dropped.
        for (int i = 0; i < items.Count() && i < std::ssize(children); ++i) {
            // Setting a variable can run listeners, which might change the source dictionary, so
            // the loop walks a copy. Keys go straight to SetVariable, so those that the child
            // doesn't declare are written as well.
            for (const auto& [key, value] : items.At(i).AsDictionary().Copy()) children[i]->SetVariable(key, value);
        }
    }
    std::vector<Handle<UIDataDictionary>> SortedChildren() const {
        std::vector<Handle<UIDataDictionary>> found;
        for (const Handle<Transform>& child : GetTransform()->Children()) {
            // Only direct children are looked at, and those without a dictionary take up no place
            // in the order.
            if (const auto dictionary = child->GetComponent<UIDataDictionary>()) found.push_back(dictionary);
        }
        const Culture culture = Culture::Current();
        // The sort is stable, so children of the same name keep their order in the hierarchy.
        std::stable_sort(found.begin(), found.end(),
                         [&](const auto& a, const auto& b) { return culture.Compare(a->GetName(), b->GetName()) < 0; });
        return found;
    }
};
ENGINE_REGISTER(DD_PopulateChildDataDictionaries);

/// Unpacks a dictionary value into the declared variables of the dictionary on its own object.
class DD_SetDataDictionaryFromIDictionary : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetDataDictionaryFromIDictionary>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_updateVariables",
                                                    &DD_SetDataDictionaryFromIDictionary::m_updateVariables);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        // When it listens to the dictionary that it fills, the refresh comes back here.
        if (m_unpacking || !val.IsDictionary()) return;
        // Has to be set before anything is written, and is restored on every way out, exceptions
        // included.
        const ScopedValue unpacking(m_unpacking, true);
        // The target is the dictionary on this object, which need not be the one that the binder
        // listens to.
        const auto target = GetComponent<UIDataDictionary>();
        // Keys that the target doesn't declare are skipped by SetVariables.
        target->SetVariables(val.AsDictionary());
        // Pushes to every listener that has a value, not just to those whose variables were in the
        // collection.
        if (m_updateVariables) target->UpdateVariables();
    }

    bool m_updateVariables = true;
    bool m_unpacking = false;
};
ENGINE_REGISTER(DD_SetDataDictionaryFromIDictionary);

// Adds nothing to its base except a registered type of its own. It too fills the dictionary on its
// own object, not one on a child.
class DD_SetChildDataDictionary final : public DD_SetDataDictionaryFromIDictionary {};
ENGINE_REGISTER(DD_SetChildDataDictionary);

/// Copies the value into the graphs on its object, and then sends them an event.
class DD_SetFsmVariable final : public UIDataDictionaryListener {
public:
    ENGINE_ENUM(eEnableBehaviour, SetVariable, DoNothing);

    static void Describe(Type<DD_SetFsmVariable>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_fsmVariableName", &DD_SetFsmVariable::m_fsmVariableName)
            .Field("m_eventName", &DD_SetFsmVariable::m_eventName)
            .Field("m_onEnable", &DD_SetFsmVariable::m_onEnable);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        // Kept so that OnEnable can send it again.
        m_val = val;
        Forward();
    }
    void OnEnable() override {
        // Enabling repeats the event as well as the variable. A null is not repeated here, though
        // OnVariableUpdated does forward one when it is pushed.
        if (m_onEnable == eEnableBehaviour::SetVariable && !m_val.IsNull()) Forward();
    }
    void Forward() const {
        const std::string& name = m_fsmVariableName.empty() ? m_variableName : m_fsmVariableName;
        for (const auto& machine : GetComponents<StateMachine>()) {
            StateMachineVariableUtils::SetVariableFromObject(machine, name, m_val);
            // Sent after the variable is written, so that whatever the event sets off in the graph
            // reads the new value. Without an event name only the variable is set.
            if (!m_eventName.empty()) machine->SendEvent(m_eventName);
        }
    }

    std::string m_fsmVariableName;  ///< When empty, the same as the dictionary's.
    std::string m_eventName;
    eEnableBehaviour m_onEnable = eEnableBehaviour::SetVariable;
    Value m_val;
};
ENGINE_REGISTER(DD_SetFsmVariable);

// Maps a number through a curve into another variable of the dictionary it listens to. The target
// should not be the variable listened to, since a write that reaches listeners would come back
// here and be mapped again.
class DD_SetVariableFromCurve final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetVariableFromCurve>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_curve", &DD_SetVariableFromCurve::m_curve)
            .Field("m_targetVariable", &DD_SetVariableFromCurve::m_targetVariable);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        // A null leaves the target with its last result.
        if (!val.IsNull()) m_dataDictionary->SetVariable(m_targetVariable, m_curve.Evaluate(val.ToFloat()));
    }

    Curve m_curve;
    std::string m_targetVariable;
};
ENGINE_REGISTER(DD_SetVariableFromCurve);

}  // namespace KW::Frontend
