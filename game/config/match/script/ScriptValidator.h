#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/config/match/script/ScriptDefinition.h"

namespace Brim {

/// Looks through a script, whose fallbacks are linked, for undeclared or wrongly typed variables and missing operands.
class ScriptValidator {
public:
    /// Returns a message for each. Repairing turns a bad variable into a literal, and supplies an empty operand.
    static std::vector<std::string> Validate(ScriptDefinition& script, bool repair);

private:
    void ValidateCondition(ScriptCondition& condition);
    void ValidateAction(ScriptAction& action);
    bool IsDeclared(const ScriptVariable& operand) const;
    bool Suits(const ScriptVariable& operand, eScriptVariableType expected) const;

    std::map<std::string, eScriptVariableType> m_declared;
    std::string m_place;
    bool m_repair = false;
    std::vector<std::string> m_findings;
};

}  // namespace Brim
