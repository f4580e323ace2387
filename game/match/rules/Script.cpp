/*
 * Runs a script's section for an event and keeps what developers look at afterwards. The Run
 * methods find the handler and pass it to RunEvent, which takes the facts from the match, lets
 * ScriptRun do the work on them, and writes back those that a script may change. Events that a
 * section triggers itself go straight through ScriptRun, so they share the facts of the run they
 * are in.
 */
#include "game/match/rules/Script.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "framework/core/Debug.h"
#include "game/config/match/script/GameScriptParams.h"
#include "game/match/flow/Game.h"
#include "game/match/rules/ScriptRun.h"

namespace Brim {
namespace {

template <typename Runs>
auto FindRun(Runs& runs, const ScriptDefinition& script, const RootSection& root) {
    return std::ranges::find_if(runs, [&](const ScriptRootInspection& run) {
        return run.scriptId == script.m_id && run.eventName == root.EventName();
    });
}

}  // namespace

Engine::Ref<Script> Script::Load(std::string_view id) {
    const Engine::Ref<ScriptDefinition> definition = GameScriptParams::Instance()->GetScript(id);
    return definition ? Engine::Make<Script>(definition) : nullptr;
}

void Script::Run(eScriptEvent event, InGameState& state, const RunActionDelegate& callback) {
    // Comes before the lookup, so the variables are reset even if the script has no section for
    // Start.
    if (event == eScriptEvent::Start) Reset(*m_definition);
    RunEvent(m_definition->FindHandler(event), state, callback);
}

void Script::Run(const std::string& customEventName, InGameState& state, const RunActionDelegate& callback) {
    RunEvent(m_definition->FindHandler(eScriptEvent::Custom, customEventName), state, callback);
}

void Script::RunDebug(const std::string& commandName, InGameState& state, const RunActionDelegate& callback) {
    RunEvent(m_definition->FindHandler(eScriptEvent::Debug, commandName), state, callback);
}

void Script::RunEvent(ScriptDefinition::Handler handler, InGameState& state, const RunActionDelegate& callback) {
    const Engine::Handle<Game> game = Game::Instance();
    // Without a match the facts keep what they last held.
    if (game) AdditionalGameState = ScriptFacts::Of(*game);
    ++DebugRunCount;
    DebugGameState = state;
    ClearMarksOnNewStep();
    if (!handler) return;
    ScriptRun::Execute(*this, handler, state, callback);
    if (game) AdditionalGameState.WriteBack(*game);
}

void Script::ClearMarksOnNewStep() {
    // Runs at the same level time add to one set of marks; the first at a new time clears them.
    // The initial -1 makes the very first run count as new.
    if (std::exchange(m_lastRunTime, Engine::Time::LevelNow()) == Engine::Time::LevelNow()) return;
    const auto clear = [](ScriptDefinition& script) {
        for (RootSection& root : script.m_sections) root.DebugState = eScriptDebugState::None;
    };
    clear(*m_definition);
    for (const auto& fallback : m_definition->FallbackScripts) clear(*fallback);
}

void Script::Inspect(const ScriptDefinition::Handler& handler, const InGameState& state) {
    const auto run = FindRun(m_inspections, *handler.script, *handler.root);
    if (run == m_inspections.end()) {
        m_inspections.push_back({handler.script->m_id, handler.root->EventName(), state, AdditionalGameState});
    } else {
        // One record is kept for each script and event, so a later run replaces the earlier one's.
        run->gameState = state;
        run->additionalGameState = AdditionalGameState;
    }
}

const ScriptRootInspection* Script::LastRunOf(const ScriptDefinition& script, const RootSection& root) const {
    const auto run = FindRun(m_inspections, script, root);
    // Points into m_inspections, so do not hold it across a run, which may add a record and move
    // the others.
    return run == m_inspections.end() ? nullptr : &*run;
}

void Script::SetTarget(const ScriptAction& action, float value) {
    const std::string& name = action.m_variables.at(0).m_custom;
    float* target = FindFloat(name);
    // An unknown name is logged and nothing is written.
    if (!target) return KW::Debug::LogErrorCat("Custom variable ", name, " not found");
    *target = value;
}

}  // namespace Brim
