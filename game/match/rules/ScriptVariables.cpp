/*
 * Keeps a running script's variables in one map per kind and exchanges changes with the other side
 * of a live match. Reset fills the maps from the definition and leaves the registrations in
 * m_netSync alone. MarkChanged raises a flag on a registered name, CheckForNetSync lowers one flag
 * per call and hands out the current value, and NetSyncVariable writes an incoming value through
 * Store.
 */
#include "game/match/rules/ScriptVariables.h"

#include "engine/core/Text.h"
#include "framework/core/Debug.h"
#include "game/config/match/script/ScriptDefinition.h"

namespace Brim {
namespace {

// One bad piece discards the whole list: "1,x,3" gives an empty list, not {1, 3}.
std::vector<float> ParseList(const DynamicVariable& variable) {
    std::vector<float> list;
    for (const std::string& piece : Engine::Split(variable.m_string, ',')) {
        const std::optional<float> number = Engine::ParseFloat(piece);
        if (!number) {
            KW::Debug::LogErrorFormat("Invalid list '{0}' for script variable {1}", variable.m_string, variable.m_id);
            return {};
        }
        list.push_back(*number);
    }
    return list;
}

}  // namespace

void ScriptVariables::Reset(const ScriptDefinition& definition) {
    DynamicVariables.clear();
    DynamicStringVariables.clear();
    DynamicFloatListVariables.clear();
    definition.ForEachVariable([this](const DynamicVariable& variable) {
        DynamicVariables.erase(variable.m_id);  // It would hide a text that takes its place.
        switch (variable.m_type) {
            case eScriptVariableType::Float: DynamicVariables[variable.m_id] = variable.m_value; break;
            case eScriptVariableType::String: DynamicStringVariables[variable.m_id] = variable.m_string; break;
            case eScriptVariableType::FloatList: DynamicFloatListVariables[variable.m_id] = ParseList(variable); break;
            default: KW::Debug::LogErrorFormat("Unknown variable type {0}", variable.m_type);
        }
    });
}

bool ScriptVariables::Store(const std::string& name, float number, const std::string& text) {
    // Floats are looked up first, so a name held in both maps takes the number and its text stays
    // as it was.
    if (float* floatVariable = FindFloat(name)) {
        *floatVariable = number;
    } else if (std::string* stringVariable = FindString(name)) {
        *stringVariable = text;
    } else {
        return false;
    }
    return true;
}

void ScriptVariables::RegisterNetSync(const std::string& name, const std::string& flowEvent,
                                      const std::string& remoteVariable) {
    // Registering a name again replaces both strings but keeps a pending m_isDirty.
    VariableNetSync& sync = m_netSync[name];
    sync.m_flowEvent = flowEvent;
    sync.m_remoteVariable = remoteVariable;
}

void ScriptVariables::MarkChanged(const std::string& name) {
    if (VariableNetSync* sync = Find(m_netSync, name)) sync->m_isDirty = true;
}

std::optional<SyncedVariable> ScriptVariables::CheckForNetSync() {
    for (auto sync = m_netSync.begin(); sync != m_netSync.end(); ++sync) {
        // Reads and clears the flag in one step. Several changes between two calls therefore yield
        // one result, with the latest value.
        if (!std::exchange(sync.value().m_isDirty, false)) continue;
        const std::string* text = FindString(sync.key());
        const float* number = FindFloat(sync.key());
        return SyncedVariable{sync.key(), text ? *text : "", number ? *number : 0};
    }
    return std::nullopt;
}

std::string ScriptVariables::NetSyncVariable(const std::string& name, const std::string& text, float number) {
    const VariableNetSync* sync = Find(m_netSync, name);
    if (!sync) return {};
    // The value goes to the remote variable, not to `name`, and is not marked as changed here, so
    // it is not echoed back.
    Store(sync->m_remoteVariable, number, text);
    return sync->m_flowEvent;
}

}  // namespace Brim
