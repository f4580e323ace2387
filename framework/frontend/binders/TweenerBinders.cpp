// Binders that play, sample and retime tweeners.

#include "engine/core/Time.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/ValueListeners.h"
#include "framework/frontend/tweeners/BaseTweener.h"

using namespace Engine;

namespace KW::Frontend {

/// Drives one tweener: the one given, or else its object's.
class TweenListener : public UIDataDictionaryListener {
public:
    static void Describe(Type<TweenListener>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_tween", &TweenListener::m_tween);
    }

protected:
    void Initialise() override {
        // An assigned tweener wins; the object is searched only when the field was left unset.
        if (!m_tween) m_tween = GetComponent<BaseTweener>();
    }

    Handle<BaseTweener> m_tween;
};

// The value is ignored, so any push that reaches this binder starts the tweener again. SetVariable
// pushes even when the value is the same as before, whereas SetVariableIfChanged does not.
class DD_PlayTweenOnVariableChange final : public TweenListener {
    void OnVariableUpdated(const Value&) override { m_tween->Play(true); }
};
ENGINE_REGISTER(DD_PlayTweenOnVariableChange);

class DD_SampleTween final : public TweenListener {
public:
    static void Describe(Type<DD_SampleTween>& type) {
        type.Base<TweenListener>().Field("m_isNormalised", &DD_SampleTween::m_isNormalised);
    }

private:
    // The value is the position to show, so nothing plays on by itself between two pushes. It is
    // not clamped here: 1.5 goes to Sample as 1.5.
    void OnVariableUpdated(const Value& val) override { m_tween->Sample(val.ToFloat(), m_isNormalised); }

    bool m_isNormalised = false;
};
ENGINE_REGISTER(DD_SampleTween);

/// Plays the tweener so that it ends at a moment of the game clock, even after an interruption.
class DD_RunTweenerToTime final : public TweenListener {
    void Initialise() override {
        // The base looks the tweener up, so it has to run before the check. After the error the
        // binder stays idle, because SetTweener returns early without a tweener.
        TweenListener::Initialise();
        if (!m_tween) Debug::LogError("No BaseTweener on " + GetName(), this);
    }
    void OnEnable() override {
        // Takes up an interrupted run with the time that is left. With a target of 100, a push at
        // 90 gives a duration of 10, and enabling again at 96 gives one of 4. A target already in
        // the past is not replayed, and 0 means that no time has been received.
        if (m_time != 0 && m_time >= Time::Now()) SetTweener();
    }
    void OnVariableUpdated(const Value& val) override {
        m_time = val.ToFloat();
        SetTweener();
    }
    void SetTweener() const {
        if (!m_tween) return;
        // Overwrites the duration set on the tweener, and nothing in this class puts the old one
        // back. It has to be written before Play, so that the new run starts with it.
        m_tween->m_duration = m_time - Time::Now();
        m_tween->Play(true);
    }

    float m_time = 0;
};
ENGINE_REGISTER(DD_RunTweenerToTime);

// Poses tweeners according to the state that the value names. Tweeners that the new state doesn't
// list keep their pose: if "open" lists A and B and "closed" lists only A, going from "open" to
// "closed" leaves B where "open" put it.
class DD_SampleTweenersByState final : public UIDataDictionaryListener {
public:
    struct Tweener {
        static void Describe(Type<Tweener>& type) {
            type.Field("m_tweener", &Tweener::m_tweener).Field("m_normalisedT", &Tweener::m_normalisedT);
        }

        Handle<BaseTweener> m_tweener;
        float m_normalisedT = 0;
    };

    struct State {
        static void Describe(Type<State>& type) {
            type.Field("m_state", &State::m_state).Field("m_tweens", &State::m_tweens);
        }

        std::string m_state;
        std::vector<Tweener> m_tweens;
    };

    static void Describe(Type<DD_SampleTweenersByState>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_states", &DD_SampleTweenersByState::m_states);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        // A null and a name without a state both end in a null pointer here, and leave each
        // tweener as it was.
        const State* state = val.IsNull() ? nullptr : FindState(m_states, val.ToString());
        if (!state) return;
        for (const Tweener& tween : state->m_tweens) tween.m_tweener->Sample(tween.m_normalisedT, true);
    }

    std::vector<State> m_states;
};
ENGINE_REGISTER(DD_SampleTweenersByState);

/// Starts the tweeners of the value's state, and stops those of the others.
class DD_TriggerTweenersByState final : public UIDataDictionaryListener {
public:
    struct State {
        static void Describe(Type<State>& type) {
            type.Field("m_state", &State::m_state).Field("m_tweens", &State::m_tweens);
        }

        std::string m_state;
        std::vector<Handle<BaseTweener>> m_tweens;
    };

    static void Describe(Type<DD_TriggerTweenersByState>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_states", &DD_TriggerTweenersByState::m_states);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        // A null changes nothing, while a name that matches no state stops all the tweeners
        // listed.
        if (val.IsNull()) return;
        const std::string name = val.ToString();
        for (const State& state : m_states) {
            for (const auto& tweener : state.m_tweens) {
                // The calls follow the order of the lists, so a tweener should belong to one state
                // only. Listed under A and then B, it would be played and at once stopped for the
                // value A.
                if (state.m_state == name)
                    tweener->Play(true);
                else
                    tweener->Stop();
            }
        }
    }

    std::vector<State> m_states;
};
ENGINE_REGISTER(DD_TriggerTweenersByState);

/// Retimes the tweeners given, or else its object's.
class TweenerTimingListener : public UIDataDictionaryListener {
public:
    static void Describe(Type<TweenerTimingListener>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_tweeners", &TweenerTimingListener::m_tweeners);
    }

private:
    // Called for each tweener on every push that isn't null. Overrides change the tweener's timing
    // and hold no state of their own between calls.
    virtual void Retime(BaseTweener& tweener, float value) const = 0;

    void Initialise() override {
        // A list with even one entry turns the search off, so the object's own tweeners must then
        // be listed too if they are to follow the value.
        if (m_tweeners.empty()) m_tweeners = GetComponents<BaseTweener>();
    }
    void OnVariableUpdated(const Value& val) override {
        if (val.IsNull()) return;
        for (const auto& tweener : m_tweeners) Retime(*tweener, val.ToFloat());
    }

    std::vector<Handle<BaseTweener>> m_tweeners;
};

class DD_SetTweenerDuration final : public TweenerTimingListener {
    // Only the field is written; the tweener is neither started nor stopped.
    void Retime(BaseTweener& tweener, float value) const override { tweener.m_duration = value; }
};
ENGINE_REGISTER(DD_SetTweenerDuration);

class DD_SetTweenerStartDelay final : public TweenerTimingListener {
public:
    static void Describe(Type<DD_SetTweenerStartDelay>& type) {
        type.Base<TweenerTimingListener>()
            .Field("m_offset", &DD_SetTweenerStartDelay::m_offset)
            .Field("m_scale", &DD_SetTweenerStartDelay::m_scale)
            .Field("m_resetTweeners", &DD_SetTweenerStartDelay::m_resetTweeners);
    }

private:
    void Retime(BaseTweener& tweener, float value) const override {
        // With an offset of 0.5 and a scale of 0.1, a value of 3 gives a delay of 0.8. The
        // defaults, 0 and 1, use the value itself as the delay.
        tweener.m_delay = m_offset + m_scale * value;
        if (!m_resetTweeners) return;
        // The order matters: Play(true) rewinds, and Stop then keeps the tweener from running. The
        // other way round it would be left playing.
        tweener.Play(true);
        tweener.Stop();
    }

    float m_offset = 0;
    float m_scale = 1;
    bool m_resetTweeners = true;  ///< Rewinds and stops them.
};
ENGINE_REGISTER(DD_SetTweenerStartDelay);

}  // namespace KW::Frontend
