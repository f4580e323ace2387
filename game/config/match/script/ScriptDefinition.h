#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "game/config/match/script/ScriptSections.h"

namespace Brim {

/// One of a script's own variables, with the value that it starts a match with.
struct DynamicVariable {
    void Serialise(KW::DictSerialiser& serialiser);

    std::string m_id;
    eScriptVariableType m_type = eScriptVariableType::Float;
    float m_value = 0;
    std::string m_string;  ///< For a list, its numbers with commas between them.
};

struct ScriptCurve {
    void Serialise(KW::DictSerialiser& serialiser);

    std::string m_id;
    Engine::Curve m_curve;
};

/// A rules script as the game data has it. What it lacks comes from its fallback scripts, the last-listed first.
class ScriptDefinition : public Engine::Object {
public:
    /// An event's section, and the script that it is written in.
    struct Handler {
        explicit operator bool() const { return root != nullptr; }

        ScriptDefinition* script = nullptr;
        RootSection* root = nullptr;
    };

    void Serialise(KW::DictSerialiser& serialiser);

    /// Numbers the actions and looks up the names of play states, in the fallback scripts too. A name that is none is
    /// logged, and makes the script unfit to run. Sections edited afterwards are seen only once it is called again.
    bool Init();

    /// `customEvent` counts only for Custom and Debug.
    Handler FindHandler(eScriptEvent event, std::string_view customEvent = {});
    /// The section of the same event that this script's own one overrides: the nearest in its fallback scripts, the
    /// last-listed script first, and within a script its first section of that event.
    Handler FindFallback(eScriptEvent event, std::string_view customEvent) const;
    /// Those of the fallback scripts first, so that a later declaration of a name replaces an earlier one.
    void ForEachVariable(Engine::FunctionRef<void(const DynamicVariable&)> visit) const;
    std::optional<float> GetVariableDefaultValue(std::string_view id) const;
    /// Null when there is none.
    const Engine::Curve* GetCurve(std::string_view id) const;
    bool FallsBackTo(const ScriptDefinition& other) const;
    /// Marks, for a developer, the pieces of this script and its fallback scripts that hold the text, whatever its
    /// case: a script's id, an event's name, a condition's operand, an action's name or operand. Empty text clears the
    /// marks. Returns how many pieces hold it.
    int MarkSearch(std::string_view text);

    std::string m_id;
    std::vector<std::string> m_fallbackIds;
    std::vector<DynamicVariable> m_variables;
    std::vector<ScriptCurve> m_curves;
    std::vector<RootSection> m_sections;
    std::vector<Engine::Ref<ScriptDefinition>> FallbackScripts;  ///< Linked by the game data, never in a circle.
    eScriptSearchState SearchState = eScriptSearchState::None;

private:
    using NamedLookup = std::map<std::string, RootSection*, std::less<>>;

    Handler Search(eScriptEvent event, std::string_view customEvent);
    /// Where an event that this script does not handle is looked up: in each fallback script as in this one.
    Handler FindInFallbacks(eScriptEvent event, std::string_view customEvent) const;
    void IndexHandlers();

    /// The handler of each event that goes by no name, by its value, found once rather than at each raise: the Update
    /// is raised in every step, and is handled in a fallback script. Empty until Init.
    std::vector<Handler> m_handlers;
    // This script's own sections of the events that go by a name; the last of a name counts. Empty until Init.
    NamedLookup m_customEventLookup;
    NamedLookup m_debugEventLookup;
};

}  // namespace Brim
