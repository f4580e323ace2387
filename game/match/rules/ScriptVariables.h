#pragma once

#include <tsl/ordered_map.h>

#include <optional>
#include <string>
#include <vector>

namespace Brim {

class ScriptDefinition;

/// A script variable as it travels to the other side of a live match.
struct SyncedVariable {
    std::string m_name;
    std::string m_string;
    float m_number = 0;
};

/// A running script's own variables, and which of them the other side of a live match is to be told about.
class ScriptVariables {
public:
    /// Gives each declared variable its first value. A list that does not parse is logged, and starts empty.
    void Reset(const ScriptDefinition& definition);

    // Null when there is no such variable of that kind.
    float* FindFloat(const std::string& name) { return Find(DynamicVariables, name); }
    const float* FindFloat(const std::string& name) const { return Find(DynamicVariables, name); }
    std::string* FindString(const std::string& name) { return Find(DynamicStringVariables, name); }
    const std::string* FindString(const std::string& name) const { return Find(DynamicStringVariables, name); }
    std::vector<float>* FindFloatList(const std::string& name) { return Find(DynamicFloatListVariables, name); }

    /// The first synchronised variable that has changed since it was last taken.
    std::optional<SyncedVariable> CheckForNetSync();
    /// Whether any variable is synchronised; most scripts have none.
    bool HasNetSync() const { return !m_netSync.empty(); }
    /// Whether the other side of a live match may send this variable.
    bool IsNetSynced(const std::string& name) const { return m_netSync.contains(name); }
    /// Takes the other side's value. Returns the custom event to run for it, which may be empty.
    std::string NetSyncVariable(const std::string& name, const std::string& text, float number);

    tsl::ordered_map<std::string, float> DynamicVariables;
    tsl::ordered_map<std::string, std::string> DynamicStringVariables;
    tsl::ordered_map<std::string, std::vector<float>> DynamicFloatListVariables;

protected:
    void RegisterNetSync(const std::string& name, const std::string& flowEvent, const std::string& remoteVariable);
    /// The number for a float variable, or else the text for a text variable. Returns whether there was either.
    bool Store(const std::string& name, float number, const std::string& text);
    void MarkChanged(const std::string& name);

private:
    struct VariableNetSync {
        std::string m_flowEvent;
        std::string m_remoteVariable;  ///< Receives the other side's value.
        bool m_isDirty = false;
    };

    template <class Map>
    static auto Find(Map& map, const std::string& name) -> decltype(&map.find(name).value()) {
        auto found = map.find(name);
        return found == map.end() ? nullptr : &found.value();
    }

    tsl::ordered_map<std::string, VariableNetSync> m_netSync;
};

}  // namespace Brim
