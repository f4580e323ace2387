#pragma once

#include "game/match/rules/Script.h"

namespace Brim {

/// One run of one event's sections. What returns a bool returns whether it reached a Stop.
class ScriptRun {
public:
    /// Logs whatever goes wrong, and then returns false.
    static bool Execute(Script& script, ScriptDefinition::Handler handler, InGameState& state,
                        const RunActionDelegate& callback);

private:
    /// Most variables have only a number.
    struct Reading {
        float number = 0;
        std::optional<std::string> text;
    };

    ScriptRun(Script& script, ScriptDefinition::Handler handler, InGameState& state, const RunActionDelegate& callback)
        : m_script(script), m_handler(handler), m_state(state), m_callback(callback) {}

    bool RunRootSection();
    void LogFailure(std::string_view reason) const;
    bool CheckSubset(std::vector<ScriptSection>& sections);
    bool Passes(ScriptSection& section) const;
    bool CheckCondition(const ScriptCondition& condition) const;

    bool RunSection(ScriptSection& section);
    bool RunAction(const ScriptAction& action);
    bool RunCustom(const std::string& name);
    bool RunFallback();
    void HandToHost(const ScriptAction& action);

    void Assign(const ScriptAction& action);
    /// Nothing when there is nothing to assign.
    std::optional<float> Calculate(const ScriptAction& action, float current, float value) const;
    std::optional<float> CalculateFromList(const ScriptAction& action, float current) const;
    void Store(const ScriptAction& action, float number, const Reading& value);

    Reading GetVariable(const ScriptVariable& operand) const;
    /// The variable, or else the literal.
    Reading Read(const ScriptVariable& operand) const;
    float Number(const ScriptVariable& operand) const;
    ScriptVariableData Evaluate(const ScriptVariable& operand, eScriptVariableType type) const;
    float& ElementAt(std::vector<float>& list, const ScriptVariable& index) const;

    Script& m_script;
    ScriptDefinition::Handler m_handler;
    InGameState& m_state;
    const RunActionDelegate& m_callback;
    const ScriptAction* m_lastAction = nullptr;
};

}  // namespace Brim
