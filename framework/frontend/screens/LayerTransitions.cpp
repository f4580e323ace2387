/*
 * Gives a layer its ways of coming in and going out: playing tweeners, waiting for tweeners played
 * by others, or driving state machines. A start call sets things going, and an update call, polled
 * after it, returns true while the transition is still running. No progress is stored between
 * updates: each one asks the tweeners or graphs afresh, so the start call has to come first.
 */
#include <algorithm>

#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "framework/core/Assert.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/tweeners/BaseTweener.h"

namespace KW::Frontend {

using namespace Engine;

namespace {

using Tweeners = std::vector<Handle<BaseTweener>>;

// A tweener that is disabled or on an inactive object counts as not playing, so it cannot hold up
// a transition.
bool IsPlayingAny(const Tweeners& tweeners) {
    return std::ranges::any_of(tweeners, [](const auto& tweener) { return tweener && tweener->IsActiveAndEnabled(); });
}

void PlayAll(const Tweeners& tweeners, bool forward) {
    for (const Handle<BaseTweener>& tweener : tweeners) {
        Assert::Test(static_cast<bool>(tweener), "Null tweener in FETweenTransition");
        if (!tweener) continue;
        // Puts the tweener at the end it leaves from, 0 forwards or 1 backwards, so that one left
        // halfway by an interrupted transition starts over.
        tweener->Sample(forward ? 0 : 1, true);
        tweener->Play(forward);
    }
}

void StopAll(const Tweeners& tweeners) {
    for (const Handle<BaseTweener>& tweener : tweeners) {
        Assert::Test(static_cast<bool>(tweener));
        if (tweener) tweener->Stop();
    }
}

/// Once none is playing it stops them all, so that one on a hidden object does not play when that is shown.
bool WaitFor(const Tweeners& tweeners) {
    if (IsPlayingAny(tweeners)) return true;
    StopAll(tweeners);
    return false;
}

}  // namespace

/// Plays tweeners, and lasts until they have stopped.
class FETweenTransition final : public FELayerTransition {
public:
    static void Describe(Type<FETweenTransition>& type) {
        type.Field("m_inTweens", &FETweenTransition::m_inTweens)
            .Field("m_outTweens", &FETweenTransition::m_outTweens)
            .Field("m_reversibleTweens", &FETweenTransition::m_reversibleTweens);
    }

    void StartTransitionIn() override {
        // If the layer turns round halfway, its outgoing tweeners may still be running and would
        // compete with these.
        StopAll(m_outTweens);
        PlayAll(m_inTweens, true);
        PlayAll(m_reversibleTweens, true);
    }
    void StartTransitionOut() override {
        StopAll(m_inTweens);
        PlayAll(m_outTweens, true);
        PlayAll(m_reversibleTweens, false);
    }
    // `||` stops at the first true, so the reversible list is checked, and then stopped, only once
    // the first list is done.
    bool UpdateTransitionIn(float) override { return WaitFor(m_inTweens) || WaitFor(m_reversibleTweens); }
    bool UpdateTransitionOut(float) override { return WaitFor(m_outTweens) || WaitFor(m_reversibleTweens); }

private:
    void Awake() override {
        // One filled list is enough to prevent this: with only m_inTweens given, going out plays
        // nothing and ends on its first update.
        if (m_inTweens.empty() && m_outTweens.empty() && m_reversibleTweens.empty()) {
            m_reversibleTweens = GetComponents<BaseTweener>();
        }
    }

    Tweeners m_inTweens;
    Tweeners m_outTweens;
    Tweeners m_reversibleTweens;  ///< Forwards in, backwards out. The object's own, when no list is given.
};
ENGINE_REGISTER(FETweenTransition);

/// Lasts while tweeners that something else started are playing.
class FEWaitForTweensTransition final : public FELayerTransition {
public:
    static void Describe(Type<FEWaitForTweensTransition>& type) {
        type.Field("m_tweeners", &FEWaitForTweensTransition::m_tweeners);
    }

    void StartTransitionIn() override {}
    void StartTransitionOut() override {}
    bool UpdateTransitionIn(float) override { return IsPlayingAny(m_tweeners); }
    bool UpdateTransitionOut(float) override { return IsPlayingAny(m_tweeners); }

private:
    Tweeners m_tweeners;
};
ENGINE_REGISTER(FEWaitForTweensTransition);

namespace FsmActions {

/// Sends graphs an event, and lasts until each has reached a state.
class FEFsmEventLayerTransition final : public FELayerTransition {
public:
    static void Describe(Type<FEFsmEventLayerTransition>& type) {
        using Self = FEFsmEventLayerTransition;
        type.Field("m_fsms", &Self::m_fsms)
            .Field("m_inEvent", &Self::m_inEvent)
            .Field("m_outEvent", &Self::m_outEvent)
            .Field("m_inTargetState", &Self::m_inTargetState)
            .Field("m_outTargetState", &Self::m_outTargetState);
    }

    void StartTransitionIn() override { SendToAll(m_inEvent); }
    void StartTransitionOut() override { SendToAll(m_outEvent); }
    // The state to leave in one direction is the target of the other, hence the swapped arguments
    // in these two calls.
    bool UpdateTransitionIn(float) override { return Drive(m_outTargetState, m_inEvent, m_inTargetState); }
    bool UpdateTransitionOut(float) override { return Drive(m_inTargetState, m_outEvent, m_outTargetState); }

private:
    void SendToAll(const std::string& event) const {
        for (const Handle<StateMachine>& fsm : m_fsms) {
            if (fsm) fsm->SendEvent(event);
        }
    }

    /// Returns whether a graph has yet to reach `to`. One still at `from` has missed the event, and is sent it again.
    bool Drive(const std::string& from, const std::string& event, const std::string& to) const {
        // With no target state there is nothing to wait for, and the event is sent only by the
        // start call.
        if (to.empty()) return false;
        for (const Handle<StateMachine>& fsm : m_fsms) {
            if (!fsm || !fsm->GetSceneObject()->ActiveInHierarchy() || fsm->ActiveStateName() == to) continue;
            // On the way in, a graph still in OUT gets ON_TRANSITION_IN again at each update,
            // while one in some state between OUT and IN is only waited for.
            if (!from.empty() && fsm->ActiveStateName() == from) fsm->SendEvent(event);
            // Leaves at the first graph that has not arrived, so later ones get no repeat until it
            // has.
            return true;
        }
        return false;
    }

    std::vector<Handle<StateMachine>> m_fsms;
    std::string m_inEvent = "ON_TRANSITION_IN";
    std::string m_outEvent = "ON_TRANSITION_OUT";
    std::string m_inTargetState = "IN";
    std::string m_outTargetState = "OUT";
};
ENGINE_REGISTER(FEFsmEventLayerTransition);

}  // namespace FsmActions
}  // namespace KW::Frontend
