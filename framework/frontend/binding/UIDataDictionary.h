#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/KeyHash.h"
#include "engine/core/Value.h"
#include "engine/scene/Component.h"

namespace KW::Frontend {

class UIDataDictionaryListener;

/// The named values that a screen, widget or list item shows. Code sets them, and the binders at or below its object
/// show them. An asset adds one with `<Variables>`.
class UIDataDictionary : public Engine::Component {
    struct Variable;
    using Entry = std::pair<const std::string, Variable>;

public:
    /// Where a name is kept, for code that sets it in every frame: found once, it spares each set the search for the
    /// name. Taking one does not set the name. It belongs to the dictionary that made it, and lasts as long.
    class Slot {
    public:
        Slot() = default;
        explicit operator bool() const { return m_entry != nullptr; }

    private:
        friend UIDataDictionary;
        explicit Slot(Entry& entry) : m_entry(&entry) {}

        Entry* m_entry = nullptr;
    };

    static void Describe(Engine::Type<UIDataDictionary>& type);

    /// Takes any name, declared or not. A listener's throw is logged, and ends this call's pushes.
    /// Wrap a record in Value::From.
    void SetVariable(std::string_view id, Engine::Value val, bool updateListeners = true);
    /// These two set only the entries whose key is a declared name.
    void SetVariables(const Engine::Dictionary& collection, bool updateVariables = true);
    void SetVariables(std::string_view variablePrefix, const Engine::Dictionary& collection,
                      bool updateVariables = true);
    /// For an object that now stands for another element, as a list's row taken again: sets the declared names that
    /// the collection gives, and puts every other declared name back to its first value, or to null once it holds
    /// one, so that nothing of the last element stays shown.
    void ReplaceVariables(const Engine::Dictionary& collection);
    /// Sets it only when it differs from what the name holds, which is enough for the listeners that only show it: a
    /// value that code sets in every frame then reaches them when it changes. Returns whether it was set.
    bool SetVariableIfChanged(std::string_view id, const Engine::Value& val);

    Slot SlotOf(std::string_view id);
    /// As by name, for a slot of this dictionary.
    void SetVariable(Slot slot, Engine::Value val, bool updateListeners = true);
    bool SetVariableIfChanged(Slot slot, const Engine::Value& val);

    /// Pushes every value, or one, to its listeners again.
    void UpdateVariables();
    void UpdateVariable(std::string_view variableName);

    // The default is for a name that was never set. A value that cannot be converted throws.
    Engine::Value GetVariable(std::string_view id, const Engine::Value& defaultVal = {}) const;
    int GetInt(std::string_view id, int defaultVal = 0) const;
    float GetFloat(std::string_view id, float defaultVal = 0) const;
    double GetDouble(std::string_view id, double defaultVal = 0) const;
    bool GetBool(std::string_view id, bool defaultVal = false) const;
    std::string GetString(std::string_view id, std::string_view defaultVal = {}) const;

    /// Whether the name has been set, even to null.
    bool HasData(std::string_view id) const { return Find(id) != nullptr; }
    bool ContainsVariableId(std::string_view id) const { return HasData(id); }
    bool Declares(std::string_view id) const;

    /// A value that is already there reaches the listener at this component's next Update, or before the frame's
    /// layout if that comes first, so that what a frame shows has its values when it is drawn. Linking twice does
    /// nothing.
    void LinkListener(const Engine::Handle<UIDataDictionaryListener>& listener);
    void UnlinkListener(const Engine::Handle<UIDataDictionaryListener>& listener);

    /// Pushes to the waiting listeners of every dictionary that runs, which the frame does before its layout.
    static void PushPendingOfRunning();

    std::vector<std::string> m_variableNames;

private:
    /// What a variable holds until code sets it.
    struct InitialValue {
        static void Describe(Engine::Type<InitialValue>& type);

        std::string m_name;
        Engine::Value m_value;
    };

    /// What a name holds, and the listeners that use it: those are found once among all the listeners, at the first
    /// set that pushes, and kept as they link and unlink, so that a set does not ask every listener whether it uses
    /// the name, and finds both in one search.
    struct Variable {
        Engine::Value value;
        std::vector<Engine::Handle<UIDataDictionaryListener>> users;
        bool isSet = false;     ///< A slot makes the entry before code sets the name.
        bool hasUsers = false;  ///< Whether the users have been found.
    };

    void OnEnable() override;
    void Update() override;
    /// Hands each waiting listener the value of its variable, in the order in which they linked.
    void PushPending();
    /// Keeps this dictionary's waiting listeners for the frame's settling, which pushes to them if it runs by then.
    void AwaitSettling();

    const std::vector<InitialValue>& InitialValues() const { return m_initialValues; }
    void SetInitialValues(std::vector<InitialValue> values);
    bool HasValueFor(const UIDataDictionaryListener& listener) const;
    void Set(std::string_view id, Variable& variable, Engine::Value val, bool updateListeners);
    /// The entry of a name, made empty for a name that was never set; the caller stores its value at once.
    Variable& VariableOf(std::string_view id);
    void Store(Variable& variable, Engine::Value val);
    const Engine::Value* Find(std::string_view id) const;
    void PushOwnVariable(UIDataDictionaryListener& listener) const;
    static void Push(UIDataDictionaryListener& listener, const Engine::Value& value);
    /// The listeners that use a name, in the order in which they were linked.
    const std::vector<Engine::Handle<UIDataDictionaryListener>>& UsersOf(std::string_view id, Variable& variable);

    std::vector<InitialValue> m_initialValues;
    /// Entries stay where they are, and are never taken out, so that slots may point at them.
    std::unordered_map<std::string, Variable, Engine::KeyHash, std::equal_to<>> m_variables;
    std::uint64_t m_stores = 0;  ///< How many times a value has been stored, for a push to tell whether it still holds.
    std::vector<Engine::Handle<UIDataDictionaryListener>> m_listeners;
    std::vector<Engine::Handle<UIDataDictionaryListener>> m_pushDataNextUpdate;
    bool m_awaitsSettling = false;
};

}  // namespace KW::Frontend
