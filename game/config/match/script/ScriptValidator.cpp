/*
 * Checks a script's operands against the variables that it and its fallbacks declare, collecting
 * messages and, on request, making repairs. Validate fills m_declared first, then walks the
 * sections, with m_place naming the script and event for the messages. Just Custom operands are
 * looked up; facts of the match and literals pass.
 */
#include "game/config/match/script/ScriptValidator.h"

#include "engine/core/Format.h"

namespace Brim {
namespace {

/// None where any variable will do.
eScriptVariableType DeclaredTypeFor(eScriptVariableType operandType) {
    using enum eScriptVariableType;
    switch (operandType) {
        case Float:
        case FloatVariable: return Float;
        case String:
        case StringVariable: return String;
        case FloatListVariable: return FloatList;
        // The types that end up here ask nothing of a variable, not even that it is declared,
        // since Suits returns early on None.
        default: return None;
    }
}

}  // namespace

std::vector<std::string> ScriptValidator::Validate(ScriptDefinition& script, bool repair) {
    ScriptValidator validator;
    validator.m_repair = repair;
    script.ForEachVariable(
        [&](const DynamicVariable& variable) { validator.m_declared[variable.m_id] = variable.m_type; });
    for (RootSection& root : script.m_sections) {
        validator.m_place = script.m_id + "/" + root.EventName();
        root.ForEachSection([&](ScriptSection& section) {
            for (ScriptCondition& condition : section.m_conditions) validator.ValidateCondition(condition);
            for (ScriptAction& action : section.m_actions) validator.ValidateAction(action);
        });
    }
    // A member is not moved implicitly on return; without std::move the list would be copied.
    return std::move(validator.m_findings);
}

void ScriptValidator::ValidateCondition(ScriptCondition& condition) {
    const auto check = [&](const char* side, const ScriptVariable& operand) {
        if (IsDeclared(operand)) return;
        m_findings.push_back(Engine::Format("Invalid {0} variable {1} in {2}", side, operand.m_custom, m_place));
        // Whichever side is bad, the primary is cleared, since a literal there keeps the condition
        // from passing. Clearing a bad secondary instead would compare the primary with that
        // operand's literal, which might pass.
        if (m_repair) condition.m_primary.m_variable = eScriptVariable::None;
    };
    check("primary", condition.m_primary);
    check("secondary", condition.m_secondary);
}

void ScriptValidator::ValidateAction(ScriptAction& action) {
    const std::span<const eScriptVariableType> types = OperandTypes(action.m_action);
    for (int i = 0; i < std::ssize(types); ++i) {
        // The check ends at the first missing operand, so an action gives at most one such
        // message. Operands beyond the listed types are not looked at.
        if (i == std::ssize(action.m_variables)) {
            m_findings.push_back(
                Engine::Format("Insufficient data at index {0} in {1} for action {2}", i, m_place, action.m_action));
            if (m_repair) action.m_variables.emplace_back();
            return;
        }
        ScriptVariable& operand = action.m_variables[i];
        if (Suits(operand, types[i])) continue;
        m_findings.push_back(Engine::Format("Invalid action variable {0} in {1} for action {2}", operand.m_custom,
                                            m_place, action.m_action));
        if (m_repair) operand.m_variable = eScriptVariable::None;
    }
}

bool ScriptValidator::IsDeclared(const ScriptVariable& operand) const {
    return operand.m_variable != eScriptVariable::Custom || m_declared.contains(operand.m_custom);
}

bool ScriptValidator::Suits(const ScriptVariable& operand, eScriptVariableType expected) const {
    const eScriptVariableType type = DeclaredTypeFor(expected);
    if (operand.m_variable != eScriptVariable::Custom || type == eScriptVariableType::None) return true;
    // IsDeclared comes first because at throws for an unknown name. A variable declared as String
    // fails as the first operand of SampleCurve: FloatVariable asks for Float.
    return IsDeclared(operand) && m_declared.at(operand.m_custom) == type;
}

}  // namespace Brim
