#include "framework/frontend/binding/UIDataDictionary.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/scene/Frame.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"

using namespace Engine;

namespace KW::Frontend {

ENGINE_REGISTER(UIDataDictionary);

namespace {

/// The dictionaries that may have listeners waiting for their first push, for the frame's settling.
Global<std::vector<Handle<UIDataDictionary>>> g_awaitingSettling;

const FrameSystem g_settling(ePhase::Settle, &UIDataDictionary::PushPendingOfRunning);

}  // namespace

void UIDataDictionary::InitialValue::Describe(Type<InitialValue>& type) {
    type.Field("m_name", &InitialValue::m_name).Field("m_value", &InitialValue::m_value);
}

void UIDataDictionary::Describe(Type<UIDataDictionary>& type) {
    type.Field("m_variableNames", &UIDataDictionary::m_variableNames)
        .Property("m_initialValues", &UIDataDictionary::InitialValues, &UIDataDictionary::SetInitialValues);
}

void UIDataDictionary::SetVariable(std::string_view id, Value val, bool updateListeners) {
    Set(id, VariableOf(id), std::move(val), updateListeners);
}

void UIDataDictionary::Set(std::string_view id, Variable& variable, Value val, bool updateListeners) {
    if (!updateListeners) return Store(variable, std::move(val));
    const std::vector<Handle<UIDataDictionaryListener>>& users = UsersOf(id, variable);
    if (users.empty()) return Store(variable, std::move(val));
    // The pushes go to the users linked when the set began, since they may link or unlink listeners. Whether a
    // listener uses a name does not change; whether it wants the push may. Most names have a user or two.
    std::array<Handle<UIDataDictionaryListener>, 4> few;
    std::vector<Handle<UIDataDictionaryListener>> many;
    std::span<const Handle<UIDataDictionaryListener>> held;
    if (users.size() <= few.size()) {
        std::ranges::copy(users, few.begin());
        held = std::span(few).first(users.size());
    } else {
        many = users;
        held = many;
    }
    // A user of this name is handed the value set, rather than reading it back, until a push stores another.
    const Value pushed = val;
    Store(variable, std::move(val));
    const std::uint64_t stored = m_stores;
    try {
        for (const auto& listener : held) {
            if (!listener || !listener->ShouldUpdate(id)) continue;
            if (!m_pushDataNextUpdate.empty()) std::erase(m_pushDataNextUpdate, listener);
            if (m_stores == stored && listener->m_variableName == id)
                Push(*listener, pushed);
            else
                PushOwnVariable(*listener);
        }
    } catch (const std::exception& exception) {
        Debug::LogException(exception, this);
        Debug::LogErrorFormat("Exception when setting {0} on dd {1}: {2}", id, GetSceneObject()->Path(),
                              exception.what());
    }
}

UIDataDictionary::Variable& UIDataDictionary::VariableOf(std::string_view id) { return SlotOf(id).m_entry->second; }

void UIDataDictionary::Store(Variable& variable, Value val) {
    ++m_stores;
    variable.isSet = true;
    // The map's entries stay where they are, though dropping the old value may set other names.
    variable.value = std::move(val);
}

const Value* UIDataDictionary::Find(std::string_view id) const {
    const auto found = m_variables.find(id);
    return found != m_variables.end() && found->second.isSet ? &found->second.value : nullptr;
}

void UIDataDictionary::SetVariables(const Dictionary& collection, bool updateVariables) {
    SetVariables("", collection, updateVariables);
}

void UIDataDictionary::SetVariables(std::string_view variablePrefix, const Dictionary& collection,
                                    bool updateVariables) {
    for (const auto& [key, value] : collection.Copy()) {
        if (Declares(key)) SetVariable(std::string(variablePrefix) + key, value, updateVariables);
    }
}

void UIDataDictionary::ReplaceVariables(const Dictionary& collection) {
    // What the collection leaves out goes back first, so that a listener of several names that the collection sets
    // never reads one of the last element's.
    for (const std::string& name : m_variableNames) {
        if (collection.Has(name) || !HasData(name)) continue;
        const auto initial = std::ranges::find(m_initialValues, name, &InitialValue::m_name);
        SetVariableIfChanged(name, initial == m_initialValues.end() ? Value() : initial->m_value);
    }
    SetVariables(collection);
}

bool UIDataDictionary::SetVariableIfChanged(std::string_view id, const Value& val) {
    const auto found = m_variables.find(id);
    if (found == m_variables.end()) {
        Set(id, VariableOf(id), val, true);
        return true;
    }
    return SetVariableIfChanged(Slot(*found), val);
}

UIDataDictionary::Slot UIDataDictionary::SlotOf(std::string_view id) {
    if (const auto found = m_variables.find(id); found != m_variables.end()) return Slot(*found);
    return Slot(*m_variables.try_emplace(std::string(id)).first);
}

void UIDataDictionary::SetVariable(Slot slot, Value val, bool updateListeners) {
    Set(slot.m_entry->first, slot.m_entry->second, std::move(val), updateListeners);
}

bool UIDataDictionary::SetVariableIfChanged(Slot slot, const Value& val) {
    auto& [id, variable] = *slot.m_entry;
    if (variable.isSet && variable.value == val) return false;
    Set(id, variable, val, true);
    return true;
}

void UIDataDictionary::UpdateVariables() {
    m_pushDataNextUpdate.clear();
    for (const auto& listener : std::vector(m_listeners)) {
        if (listener && HasValueFor(*listener)) PushOwnVariable(*listener);
    }
}

void UIDataDictionary::UpdateVariable(std::string_view variableName) {
    if (!HasData(variableName)) return;
    for (const auto& listener : std::vector(m_listeners)) {
        if (listener && listener->ShouldUpdate(variableName)) PushOwnVariable(*listener);
    }
}

Value UIDataDictionary::GetVariable(std::string_view id, const Value& defaultVal) const {
    const Value* value = Find(id);
    return value ? *value : defaultVal;
}

int UIDataDictionary::GetInt(std::string_view id, int defaultVal) const { return GetVariable(id, defaultVal).ToInt(); }

float UIDataDictionary::GetFloat(std::string_view id, float defaultVal) const {
    return GetVariable(id, defaultVal).ToFloat();
}

double UIDataDictionary::GetDouble(std::string_view id, double defaultVal) const {
    return GetVariable(id, defaultVal).ToDouble();
}

bool UIDataDictionary::GetBool(std::string_view id, bool defaultVal) const {
    return GetVariable(id, defaultVal).ToBool();
}

std::string UIDataDictionary::GetString(std::string_view id, std::string_view defaultVal) const {
    return GetVariable(id, defaultVal).ToString();
}

bool UIDataDictionary::Declares(std::string_view id) const {
    return std::ranges::find(m_variableNames, id) != m_variableNames.end();
}

void UIDataDictionary::LinkListener(const Handle<UIDataDictionaryListener>& listener) {
    if (std::ranges::find(m_listeners, listener) != m_listeners.end()) return;
    m_listeners.push_back(listener);
    for (auto& [name, variable] : m_variables) {
        if (variable.hasUsers && listener->DoesUseVariable(name)) variable.users.push_back(listener);
    }
    if (HasValueFor(*listener)) {
        m_pushDataNextUpdate.push_back(listener);
        ResumeUpdates(Normal);
        AwaitSettling();
    }
}

void UIDataDictionary::UnlinkListener(const Handle<UIDataDictionaryListener>& listener) {
    std::erase(m_listeners, listener);
    for (auto& [name, variable] : m_variables) std::erase(variable.users, listener);
    std::erase(m_pushDataNextUpdate, listener);
}

void UIDataDictionary::OnEnable() {
    // Listeners link as they wake, which is before their dictionary is enabled when one activation reaches both.
    if (!m_pushDataNextUpdate.empty()) AwaitSettling();
}

void UIDataDictionary::Update() {
    PushPending();
    // Most dictionaries wait with nothing to push for most of their life.
    PauseUpdates(Normal);
}

void UIDataDictionary::PushPending() {
    // A push can link further listeners, which are served in the same walk.
    while (!m_pushDataNextUpdate.empty()) {
        const Handle<UIDataDictionaryListener> listener = m_pushDataNextUpdate.front();
        m_pushDataNextUpdate.erase(m_pushDataNextUpdate.begin());
        PushOwnVariable(*listener);
    }
}

void UIDataDictionary::AwaitSettling() {
    if (!std::exchange(m_awaitsSettling, true)) g_awaitingSettling->emplace_back(this);
}

void UIDataDictionary::PushPendingOfRunning() {
    // A screen that the frame showed has its values before it is laid out and drawn, rather than at its
    // dictionary's next Update. One that does not run now waits for its Update, or for its enabling to list it again.
    while (!g_awaitingSettling->empty()) {
        for (const Handle<UIDataDictionary>& dictionary : std::exchange(*g_awaitingSettling, {})) {
            if (!dictionary) continue;
            dictionary->m_awaitsSettling = false;
            if (dictionary->IsActiveAndEnabled()) Guarded(dictionary.Get(), [&] { dictionary->PushPending(); });
        }
    }
}

void UIDataDictionary::SetInitialValues(std::vector<InitialValue> values) {
    m_initialValues = std::move(values);
    for (const InitialValue& initial : m_initialValues) Store(VariableOf(initial.m_name), initial.m_value);
}

const std::vector<Handle<UIDataDictionaryListener>>& UIDataDictionary::UsersOf(std::string_view id,
                                                                               Variable& variable) {
    if (std::exchange(variable.hasUsers, true)) return variable.users;
    for (const auto& listener : m_listeners) {
        if (listener && listener->DoesUseVariable(id)) variable.users.push_back(listener);
    }
    return variable.users;
}

bool UIDataDictionary::HasValueFor(const UIDataDictionaryListener& listener) const {
    return HasData(listener.m_variableName) && listener.ShouldUpdate(listener.m_variableName);
}

void UIDataDictionary::PushOwnVariable(UIDataDictionaryListener& listener) const {
    const Value* value = Find(listener.m_variableName);
    if (!value) throw std::out_of_range("The dictionary has no key \"" + listener.m_variableName + '"');
    // A copy, since the listener may set variables itself.
    Push(listener, Value(*value));
}

void UIDataDictionary::Push(UIDataDictionaryListener& listener, const Value& value) {
    listener.Init();
    listener.OnVariableUpdated(value);
}

}  // namespace KW::Frontend
