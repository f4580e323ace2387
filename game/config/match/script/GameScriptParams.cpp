/*
 * Reads and writes the rules scripts and hands out one that is ready to run. Scripts name their
 * fallbacks by id, and LinkFallbacks turns the ids into references; that has to come before
 * validation and before Init, as both look into the fallback scripts. GetScript links and
 * initialises again on each call.
 */
#include "game/config/match/script/GameScriptParams.h"

#include "framework/core/Debug.h"
#include "framework/core/ListExtensions.h"
#include "game/config/match/script/ScriptValidator.h"

namespace Brim {

using KW::Debug::LogErrorCat;

KW_REGISTER_PARAMS(GameScriptParams);

void GameScriptParams::Serialise(KW::DictSerialiser& serialiser) {
    int version = serialiser.IsWriting() ? VERSION : -1;
    serialiser.Serialise("version", version);
    serialiser.Serialise("scripts", m_scripts);
    serialiser.Serialise("curves", m_curves);

    LinkFallbacks(false);
    for (const auto& script : m_scripts) {
        // Repairs are made whatever the version; just the logging depends on it.
        for (const std::string& finding : ScriptValidator::Validate(*script, serialiser.IsReading()))
            if (version == VERSION) KW::Debug::LogError(finding);
    }
}

Engine::Ref<ScriptDefinition> GameScriptParams::GetScript(std::string_view id) {
    LinkFallbacks(true);
    Engine::Ref<ScriptDefinition> script = Find(id);
    if (!script) {
        LogErrorCat("Script not found: ", id);
        if (!m_scripts.empty()) script = m_scripts.front();
    }
    return script && script->Init() ? script : nullptr;
}

Engine::Ref<ScriptDefinition> GameScriptParams::Find(std::string_view id) const {
    return KW::ListExtensions::FirstOrDefault(m_scripts, &ScriptDefinition::m_id, id);
}

void GameScriptParams::LinkFallbacks(bool report) {
    // The lists are cleared up front so that the circle test sees just the links of this pass. The
    // link that would close a circle is dropped: if A and B name each other and A comes first, A
    // gets B, and B is then refused A.
    for (const auto& script : m_scripts) script->FallbackScripts.clear();
    for (const auto& script : m_scripts) {
        for (const std::string& id : script->m_fallbackIds) {
            const Engine::Ref<ScriptDefinition> fallback = Find(id);
            if (!fallback) {
                if (report) LogErrorCat("Fallback script not found: ", id);
            } else if (fallback == script || fallback->FallsBackTo(*script)) {
                if (report) LogErrorCat("Fallback script ", id, " leads back to ", script->m_id);
            } else {
                script->FallbackScripts.push_back(fallback);
            }
        }
    }
}

}  // namespace Brim
