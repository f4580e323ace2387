#pragma once

#include <string>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "game/config/match/script/ScriptEvent.h"
#include "game/config/match/script/ScriptVocabulary.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

/// What the last run made of a piece of script. It is for developers to look at, and changes nothing.
ENGINE_ENUM(eScriptDebugState, None, Pass, Fail);
/// Where a developer's search found its text: in the piece itself, or only in what it holds.
ENGINE_ENUM(eScriptSearchState, None, Exact, Child);

/// An operand: a variable, or else a literal.
struct ScriptVariable {
    void Serialise(KW::DictSerialiser& serialiser);
    /// As a developer reads it: the variable's name, or else the literal.
    std::string DisplayText() const;

    eScriptVariable m_variable = eScriptVariable::None;
    std::string m_custom;  ///< The name of a Custom variable.
    float m_number = 0;
    std::string m_string;
};

struct ScriptCondition {
    void Serialise(KW::DictSerialiser& serialiser);

    ScriptVariable m_primary;  ///< With a literal here the condition never passes.
    eScriptComparison m_comparison = eScriptComparison::Equal;
    ScriptVariable m_secondary;
    eScriptDebugState DebugState = eScriptDebugState::None;
    eScriptSearchState SearchState = eScriptSearchState::None;
    // The operands as the last search read them.
    std::string DebugPrimaryVariable;
    std::string DebugSecondaryVariable;
};

struct ScriptAction {
    void Serialise(KW::DictSerialiser& serialiser);

    eScriptAction m_action = eScriptAction::None;
    std::vector<ScriptVariable> m_variables;
    int LineNumber = 0;  ///< Its place in its event's order of execution, from 1.
    eScriptDebugState DebugState = eScriptDebugState::None;
    eScriptSearchState SearchState = eScriptSearchState::None;
};

/// A guarded block. Its subsections run before its own actions.
struct ScriptSection {
    void Serialise(KW::DictSerialiser& serialiser);

    bool m_else = false;          ///< Skipped when an earlier section of its chain has run.
    bool m_orConditions = false;  ///< One passing condition is enough.
    std::vector<ScriptCondition> m_conditions;
    std::vector<ScriptSection> m_subsections;
    std::vector<ScriptAction> m_actions;
    eScriptSearchState SearchState = eScriptSearchState::None;
};

/// What a script does at one event.
struct RootSection {
    void Serialise(KW::DictSerialiser& serialiser);

    /// Whether sections of this event go by the name in m_customEvent.
    static bool IsNamed(eScriptEvent event) { return event == eScriptEvent::Custom || event == eScriptEvent::Debug; }
    bool HasCustomEvent() const { return IsNamed(m_event); }
    bool Handles(eScriptEvent event, std::string_view customEvent) const {
        return m_event == event && (!HasCustomEvent() || m_customEvent == customEvent);
    }
    std::string EventName() const;
    /// In the order in which their actions would run.
    void ForEachSection(Engine::FunctionRef<void(ScriptSection&)> visit);

    eScriptEvent m_event = eScriptEvent::Unknown;
    std::string m_customEvent;
    std::vector<ScriptSection> m_sections;
    eScriptDebugState DebugState = eScriptDebugState::None;
    eScriptSearchState SearchState = eScriptSearchState::None;
};

}  // namespace Brim
