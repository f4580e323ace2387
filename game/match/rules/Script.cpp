#include "game/match/rules/Script.h"

#include "engine/core/Time.h"
#include "framework/core/Debug.h"
#include "game/config/match/script/GameScriptParams.h"
#include "game/match/flow/Game.h"
#include "game/match/rules/ScriptRun.h"

namespace Brim {

Engine::Ref<Script> Script::Load(std::string_view id) {
    const Engine::Ref<ScriptDefinition> definition = GameScriptParams::Instance()->GetScript(id);
    return definition ? Engine::Make<Script>(definition) : nullptr;
}

void Script::Run(eScriptEvent event, InGameState& state, const RunActionDelegate& callback) {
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
    if (game) AdditionalGameState = ScriptFacts::Of(*game);
    ClearMarksOnNewStep();
    if (!handler) return;
    ScriptRun::Execute(*this, handler, state, callback);
    if (game) AdditionalGameState.WriteBack(*game);
}

void Script::ClearMarksOnNewStep() {
    if (std::exchange(m_lastRunTime, Engine::Time::Now()) == Engine::Time::Now()) return;
    const auto clear = [](ScriptDefinition& script) {
        for (RootSection& root : script.m_sections) root.DebugState = eScriptDebugState::None;
    };
    clear(*m_definition);
    for (const auto& fallback : m_definition->FallbackScripts) clear(*fallback);
}

void Script::SetTarget(const ScriptAction& action, float value) {
    const std::string& name = action.m_variables.at(0).m_custom;
    float* target = FindFloat(name);
    if (!target) return KW::Debug::LogErrorCat("Custom variable ", name, " not found");
    *target = value;
}

}  // namespace Brim
