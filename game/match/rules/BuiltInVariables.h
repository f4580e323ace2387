#pragma once

#include <optional>
#include <string>

#include "game/config/match/script/ScriptVocabulary.h"

namespace Brim {

class InGameState;
struct ScriptFacts;

/// The match, under the names that scripts know it by.
struct BuiltInVariables {
    /// A flag reads as 1 or 0, and a play state as its value.
    float Number(eScriptVariable variable) const;
    std::optional<std::string> Text(eScriptVariable variable) const;

    // Each returns whether the variable can be set in that way.
    bool SetNumber(eScriptVariable variable, float number);
    bool SetFlag(eScriptVariable variable, bool flag);
    /// Throws for a text that names no play state.
    bool SetText(eScriptVariable variable, const std::string& text);

    InGameState& state;
    ScriptFacts& facts;
};

}  // namespace Brim
