// The actions that every graph may need. Only assets name them, so they have no header.

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"

namespace Engine::Actions {

/// Finishes after a time, and then sends its event if it has one.
class Delay final : public GraphAction {
public:
    static void Describe(Type<Delay>& type) {
        type.Field("seconds", &Delay::m_seconds).Field("realTime", &Delay::m_realTime).Field("event", &Delay::m_event);
    }

private:
    void OnEnter() override { m_elapsed = 0; }
    void OnUpdate() override {
        m_elapsed += m_realTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        if (m_elapsed < m_seconds) return;
        Finish();
        SendEvent(m_event);
    }

    float m_seconds = 0;
    bool m_realTime = false;
    std::string m_event;
    float m_elapsed = 0;
};

class Send final : public GraphAction {
public:
    static void Describe(Type<Send>& type) { type.Field("event", &Send::m_event); }

private:
    void OnEnter() override {
        SendEvent(m_event);
        Finish();
    }

    std::string m_event;
};

class Assign final : public GraphAction {
public:
    static void Describe(Type<Assign>& type) {
        type.Field("variable", &Assign::m_variable).Names("variable").Field("value", &Assign::m_value);
    }

private:
    void OnEnter() override {
        Variables().Set(m_variable, m_value);
        Finish();
    }

    std::string m_variable;
    Value m_value;
};

/// Sends `then` when a variable has a value, by default true, and `else` when it has not.
class If final : public GraphAction {
public:
    static void Describe(Type<If>& type) {
        type.Field("variable", &If::m_variable)
            .Names("variable")
            .Field("equals", &If::m_equals)
            .Field("then", &If::m_then)
            .Field("else", &If::m_else)
            .Field("everyFrame", &If::m_everyFrame);
    }

private:
    void OnEnter() override {
        OnUpdate();
        if (!m_everyFrame) Finish();
    }
    void OnUpdate() override {
        const GraphVariable& actual = *Variables().Find(m_variable);
        GraphVariable expected = actual;
        expected.Set(m_equals);
        SendEvent(actual.Get() == expected.Get() ? m_then : m_else);
    }

    std::string m_variable;
    Value m_equals = true;
    std::string m_then;
    std::string m_else;
    bool m_everyFrame = false;
};

/// Calls handlers of the objects around the machine, as a button's click does.
class Call final : public GraphAction {
public:
    static void Describe(Type<Call>& type) { type.Field("onEnter", &Call::m_onEnter).Field("onExit", &Call::m_onExit); }

private:
    void OnEnter() override {
        m_onEnter.Raise();
        Finish();
    }
    void OnExit() override { m_onExit.Raise(); }

    Event<> m_onEnter;
    Event<> m_onExit;
};

ENGINE_REGISTER(Delay);
ENGINE_REGISTER(Send);
ENGINE_REGISTER(Assign);
ENGINE_REGISTER(If);
ENGINE_REGISTER(Call);

}  // namespace Engine::Actions
