#pragma once

#include <optional>

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"

// Bases for binders that write one typed property. An offset, default or end that the asset leaves out is whatever the
// property held when the first value came.
namespace KW::Frontend {

/// Shows a number as an offset plus so many times a scale.
template <class T>
class SetValueListener : public UIDataDictionaryListener {
public:
    static void Describe(Engine::Type<SetValueListener>& type) {
        type.template Base<UIDataDictionaryListener>()
            .Field("m_offset", &SetValueListener::m_offset)
            .Field("m_scale", &SetValueListener::m_scale);
    }

    void OnVariableUpdated(const Engine::Value& val) override { ApplyScaled(T(ConvertValueToFloat(val))); }

protected:
    virtual void Apply(const T& value) = 0;
    virtual T GetCurrentValue() const = 0;

    void ApplyScaled(const T& amount) {
        if (!m_offset) m_offset = GetCurrentValue();
        Apply(*m_offset + m_scale * amount);
    }

    std::optional<T> m_offset;
    T m_scale{};
};

/// The first entry whose `m_state` is that text; null when there is none.
template <class Entry>
const Entry* FindState(const std::vector<Entry>& entries, std::string_view state) {
    const auto found = std::ranges::find(entries, state, &Entry::m_state);
    return found == entries.end() ? nullptr : &*found;
}

/// Shows the entry of a table that the value's text names.
template <class T>
class SetValueByStateListener : public UIDataDictionaryListener {
public:
    struct State {
        static void Describe(Engine::Type<State>& type) {
            type.Field("m_state", &State::m_state).Field("m_value", &State::m_value);
        }

        std::string m_state;
        T m_value{};
    };

    static void Describe(Engine::Type<SetValueByStateListener>& type) {
        type.template Base<UIDataDictionaryListener>()
            .Field("m_states", &SetValueByStateListener::m_states)
            .Field("m_default", &SetValueByStateListener::m_default);
    }

    void OnVariableUpdated(const Engine::Value& val) override {
        if (!m_default) m_default = GetCurrentValue();
        const State* entry = FindState(m_states, ConvertValueToString(val));
        Apply(entry ? entry->m_value : *m_default);
    }

protected:
    virtual void Apply(const T& value) = 0;
    virtual T GetCurrentValue() const = 0;

private:
    std::vector<State> m_states;
    std::optional<T> m_default;
};

/// Shows a number, taken through a curve, as a point between two ends.
template <class T>
class LerpListener : public UIDataDictionaryListener {
public:
    static void Describe(Engine::Type<LerpListener>& type) {
        type.template Base<UIDataDictionaryListener>()
            .Field("m_from", &LerpListener::m_from)
            .Field("m_to", &LerpListener::m_to)
            .Field("m_curve", &LerpListener::m_curve);
    }

    void OnVariableUpdated(const Engine::Value& val) override {
        if (!m_from) m_from = GetCurrentValue();
        if (!m_to) m_to = GetCurrentValue();
        Apply(Engine::Lerp(*m_from, *m_to, m_curve.Evaluate(ConvertValueToFloat(val))));
    }

protected:
    virtual void Apply(const T& value) = 0;
    virtual T GetCurrentValue() const = 0;

private:
    std::optional<T> m_from;
    std::optional<T> m_to;
    Engine::Curve m_curve = Engine::Curve::Linear(0, 0, 1, 1);
};

}  // namespace KW::Frontend
