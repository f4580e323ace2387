#pragma once

#include <span>
#include <string>

#include "engine/core/Callback.h"
#include "game/config/match/script/ScriptDefinition.h"
#include "game/match/rules/ScriptFacts.h"
#include "game/match/rules/ScriptVariables.h"
#include "game/matchsetup/InGameState.h"

namespace Brim {

class InGameState;
class Script;

/// An operand's value.
struct ScriptVariableData {
    float m_number = 0;
    std::string m_string;
};

using ScriptOperands = std::span<const ScriptVariableData>;
/// Carries out the actions that reach beyond the script and the state. It may run the script again.
using RunActionDelegate = Engine::Callback<Script&, const ScriptAction&, ScriptOperands>;

/// What an event's section was given at its last run, for developers to look at. Nothing reads it back.
struct ScriptRootInspection {
    std::string scriptId;  ///< Of the script that the section is written in, which may be a fallback.
    std::string eventName;
    InGameState gameState;
    ScriptFacts additionalGameState;
};

/// A rules script that is being run, with its variables. An error is logged, and ends only the event that it is in.
class Script : public Engine::Object, public ScriptVariables {
public:
    /// From the game data; empty when that has nothing fit to run.
    static Engine::Ref<Script> Load(std::string_view id);

    explicit Script(Engine::Ref<ScriptDefinition> definition) : m_definition(std::move(definition)) {}

    /// Start first resets the variables. An event that the script does not handle does nothing.
    void Run(eScriptEvent event, InGameState& state, const RunActionDelegate& callback);
    void Run(const std::string& customEventName, InGameState& state, const RunActionDelegate& callback);
    /// Runs the section of a developer's command ("Debug" event of that name), if the script has one. Only the
    /// asynchronous opponent runs its script's commands; the match's own script lists its commands but runs none.
    void RunDebug(const std::string& commandName, InGameState& state, const RunActionDelegate& callback);

    /// For an action whose result the host works out: writes it into the float variable of the first operand.
    void SetTarget(const ScriptAction& action, float value);

    ScriptDefinition& Definition() const { return *m_definition; }
    const Engine::Curve* GetCurve(std::string_view id) const { return m_definition->GetCurve(id); }

    /// Empty for a section that has not run.
    const ScriptRootInspection* LastRunOf(const ScriptDefinition& script, const RootSection& root) const;

    ScriptFacts AdditionalGameState;  ///< Taken from the match, where there is one, before each run.
    // For developers to look at.
    int DebugRunCount = 0;
    InGameState DebugGameState;  ///< As the last run was given it.

private:
    friend class ScriptRun;

    void RunEvent(ScriptDefinition::Handler handler, InGameState& state, const RunActionDelegate& callback);
    void ClearMarksOnNewStep();
    void Inspect(const ScriptDefinition::Handler& handler, const InGameState& state);

    Engine::Ref<ScriptDefinition> m_definition;
    int m_depth = 0;             ///< Events running inside one another.
    bool m_isUnwinding = false;  ///< They went too deep, and all of them are being stopped.
    float m_lastRunTime = -1;
    std::vector<ScriptRootInspection> m_inspections;
};

}  // namespace Brim
