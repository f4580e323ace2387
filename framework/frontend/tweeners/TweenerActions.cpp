// Graph actions that sample and start tweeners, and wait for them.

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/frontend/tweeners/BaseTweener.h"

using namespace Engine;

namespace KW::Frontend {

using TweenerList = std::vector<Handle<BaseTweener>>;

/// Gives an action one tweener to work on.
template <class Action>
class OnOneTweener : public Action {
public:
    static void Describe(Type<OnOneTweener>& type) {
        type.template Base<Action>().Field("m_tweener", &OnOneTweener::m_tweener);
    }

private:
    // Overrides the pure virtual Gather that Action must declare. The action stays unaware of
    // where its tweeners come from.
    TweenerList Gather() const override { return {m_tweener}; }

    Handle<BaseTweener> m_tweener;
};

/// Gives an action the tweeners of an object, by default the graph's, and of its descendants, inactive ones too.
template <class Action>
class OnAllTweeners : public Action {
public:
    static void Describe(Type<OnAllTweeners>& type) {
        type.template Base<Action>()
            .Field("m_root", &OnAllTweeners::m_root)
            .Field("m_includeChildren", &OnAllTweeners::m_includeChildren);
    }

private:
    TweenerList Gather() const override {
        // An unset root falls back to the graph's owner. The this-> is needed because Owner comes
        // from a base that depends on the template parameter.
        const Handle<SceneObject> root = m_root ? m_root : this->Owner();
        return m_includeChildren ? root->GetComponentsInChildren<BaseTweener>(true)
                                 : root->GetComponents<BaseTweener>();
    }

    Handle<SceneObject> m_root;
    bool m_includeChildren = true;
};

// Does all its work on entering and finishes at once. It stays abstract until OnOneTweener or
// OnAllTweeners supplies Gather.
class SampleTweenersAction : public GraphAction {
public:
    static void Describe(Type<SampleTweenersAction>& type) {
        type.Field("m_t", &SampleTweenersAction::m_t).Field("m_isNormalised", &SampleTweenersAction::m_isNormalised);
    }

private:
    virtual TweenerList Gather() const = 0;

    void OnEnter() override {
        for (const auto& tweener : Gather()) {
            tweener->Sample(m_t, m_isNormalised);
            // Sample does not change whether a tweener plays, so one that is still enabled would
            // move away from the sampled value at its next update.
            tweener->Stop();
        }
        Finish();
    }

    float m_t = 0;
    bool m_isNormalised = false;
};

/// Finishes, with an event, once none of its tweeners is playing.
class WaitForTweenersAction : public GraphAction {
public:
    static void Describe(Type<WaitForTweenersAction>& type) {
        type.Field("m_onFinish", &WaitForTweenersAction::m_onFinish);
    }

protected:
    virtual TweenerList Gather() const = 0;
    virtual bool IsPlaying(const BaseTweener& tweener) const { return tweener.IsEnabled(); }

    // The list is taken once, so tweeners added later are not waited for.
    void OnEnter() override { m_tweeners = Gather(); }
    void OnUpdate() override {
        // Handles that have become empty count as done, and an empty list finishes at the first
        // update. A Loop or PingPong tweener does not stop by itself, so the wait lasts until
        // something else disables it.
        if (std::ranges::any_of(m_tweeners, [this](const auto& tweener) { return tweener && IsPlaying(*tweener); }))
            return;
        SendEvent(m_onFinish);
        Finish();
    }

    TweenerList m_tweeners;

private:
    std::string m_onFinish;
};

// Starts the tweeners on entering and inherits the waiting, so it finishes once they have all
// stopped.
class StartTweenersAction : public WaitForTweenersAction {
public:
    static void Describe(Type<StartTweenersAction>& type) {
        type.Base<WaitForTweenersAction>()
            .Field("m_resetBeforePlaying", &StartTweenersAction::m_resetBeforePlaying)
            .Field("m_forward", &StartTweenersAction::m_forward);
    }

protected:
    void OnEnter() override {
        // Must come first, as it fills m_tweeners for the loop below.
        WaitForTweenersAction::OnEnter();
        for (const auto& tweener : m_tweeners) {
            // Shows the starting value right away, which Update would not do until the delay is
            // over. Play rewinds the clock in either case, so the flag decides only about this
            // early display. Backwards, the start is share 1.
            if (m_resetBeforePlaying) tweener->Sample(m_forward ? 0 : 1, true);
            tweener->Play(m_forward);
        }
    }

private:
    bool m_resetBeforePlaying = true;
    bool m_forward = true;
};

/// Enters an action only after some real time.
template <class Action>
class Delayed : public Action {
public:
    static void Describe(Type<Delayed>& type) { type.template Base<Action>().Field("m_delay", &Delayed::m_delay); }

private:
    // Holds back the action's own OnEnter, which OnUpdate calls when the time has come. Entering
    // again starts a new wait.
    void OnEnter() override { m_startTime = Time::RealtimeSinceStartup() + m_delay; }
    void OnUpdate() override {
        // An empty start time means that the action has been entered, and from then on updates go
        // straight to it.
        if (!m_startTime) return Action::OnUpdate();
        if (Time::RealtimeSinceStartup() < *m_startTime) return;
        // Cleared before entering, so the next update reaches the action instead of entering it
        // again.
        m_startTime.reset();
        Action::OnEnter();
    }

    float m_delay = 0;  ///< Seconds.
    // Set while waiting, empty once the action has been entered.
    std::optional<double> m_startTime;
};

class StartAllUiTweeners : public OnAllTweeners<StartTweenersAction> {
    // Gather also returns tweeners on inactive objects. Those are enabled by Play but get no
    // updates and so never stop, and counting them would keep the action from finishing.
    bool IsPlaying(const BaseTweener& tweener) const override { return tweener.IsActiveAndEnabled(); }
};

// Not final, because the delayed variant derives from it, as it does from StartAllUiTweeners.
class StartUiTweener : public OnOneTweener<StartTweenersAction> {};
class StartAllUiTweenersDelayed final : public Delayed<StartAllUiTweeners> {};
class StartUiTweenerDelayed final : public Delayed<StartUiTweener> {};
class SampleAllUiTweeners final : public OnAllTweeners<SampleTweenersAction> {};
class SampleUiTweener final : public OnOneTweener<SampleTweenersAction> {};
class WaitForUiTweeners final : public OnAllTweeners<WaitForTweenersAction> {};

ENGINE_REGISTER(StartAllUiTweeners);
ENGINE_REGISTER(StartUiTweener);
ENGINE_REGISTER(StartAllUiTweenersDelayed);
ENGINE_REGISTER(StartUiTweenerDelayed);
ENGINE_REGISTER(SampleAllUiTweeners);
ENGINE_REGISTER(SampleUiTweener);
ENGINE_REGISTER(WaitForUiTweeners);

}  // namespace KW::Frontend
