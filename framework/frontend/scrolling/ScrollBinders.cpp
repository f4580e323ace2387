// Binders that move a scroll view, and a component that resets some. Only assets name them.

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/core/values/CurveUtils.h"
#include "framework/frontend/binding/ValueListeners.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/scrolling/ScrollTargets.h"

namespace KW::Frontend {

using namespace Engine;

/// Moves the content so that the child that the value names lands on a mark.
class DD_AlignScrollByState final : public UIDataDictionaryListener {
public:
    // Pairs a value of the variable, as text, with the child to bring to the mark.
    struct State {
        static void Describe(Type<State>& type) {
            type.Field("m_state", &State::m_state).Field("m_target", &State::m_target);
        }

        std::string m_state;
        Handle<Transform> m_target;
    };

    static void Describe(Type<DD_AlignScrollByState>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_states", &DD_AlignScrollByState::m_states)
            .Field("m_alignTo", &DD_AlignScrollByState::m_alignTo);
    }

    void OnVariableUpdated(const Value& val) override {
        const State* state = val.IsNull() ? nullptr : FindState(m_states, val.ToString());
        // A value that matches no state leaves the content where it is, as does one that arrives
        // while the object is inactive.
        if (state && GetSceneObject()->ActiveInHierarchy()) StartRoutine(AlignAfterLayout(state->m_target));
    }

    void ScrollToThisElement(const Handle<Transform>& target) const {
        RectTransform& content = *GetComponent<ScrollView>()->content;
        const Vector3 mark = (m_alignTo ? m_alignTo : GetTransform())->Position();
        // The target moves along with the content, so it has to be inside it. With the mark at y
        // 300, the target at 120 and the content at 50, the content goes to 230 and the target
        // lands on 300.
        content.SetPosition(content.Position() + mark - target->Position());
    }

private:
    Routine AlignAfterLayout(Handle<Transform> target) {
        // The same change of value may also alter the layout, so positions are read only at the
        // end of the frame.
        co_await EndOfFrame();
        ScrollToThisElement(target);
    }

    std::vector<State> m_states;
    Handle<Transform> m_alignTo;  ///< By default, this object.
};

/// Runs a list through from one end to the other whenever the variable is set.
class DD_ScrollContents final : public UIDataDictionaryListener, public IPointerDownHandler {
public:
    static void Describe(Type<DD_ScrollContents>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_startAtBottom", &DD_ScrollContents::m_startAtBottom)
            .Field("m_duration", &DD_ScrollContents::m_duration)
            .Field("m_scaleDurationBySizeDelta", &DD_ScrollContents::m_scaleDurationBySizeDelta)
            .Field("m_cancelOnPress", &DD_ScrollContents::m_cancelOnPress)
            .Field("m_delay", &DD_ScrollContents::m_delay)
            .Field("m_waitForTransitions", &DD_ScrollContents::m_waitForTransitions);
    }

    void OnVariableUpdated(const Value&) override {
        if (GetSceneObject()->ActiveInHierarchy()) StartRoutine(Run(GetComponent<ScrollView>()));
    }
    void OnPointerDown(PointerEventData&) override {
        // Also cancels a run that is still waiting for its delay or for a transition; the list
        // stays where it is.
        if (m_cancelOnPress) StopAllRoutines();
    }

private:
    Routine Run(Handle<ScrollView> scroll) {
        co_await EndOfFrame();
        // Normalised positions run from 0 at the bottom to 1 at the top, so the other end is `1 -
        // from`.
        const float from = m_startAtBottom ? 0 : 1;
        const float hidden = scroll->content->GetRect().height - scroll->ViewRect().GetRect().height;
        // When scaled, an m_duration of 0.01 with 500 units out of view lasts 5 seconds. The floor
        // of 1 keeps a list that fits its view from getting a zero or negative duration.
        const float duration = m_duration * (m_scaleDurationBySizeDelta ? std::max(1.0f, hidden) : 1);
        // Set before the waits, so that the list already shows its starting end while the screen
        // comes in.
        scroll->SetVerticalNormalizedPosition(from);

        // The manager is fetched anew each frame, so the wait also ends if it goes away.
        while (m_waitForTransitions && FEScreenManager::Instance() && FEScreenManager::Instance()->IsTransitioning())
            co_await NextFrame();
        if (m_delay > 0) co_await WaitSeconds(m_delay);
        // A duration of zero ends the loop after one frame, as the step is then infinite.
        for (float t = 0; t < 1; t += Time::DeltaTime() / duration) {
            scroll->SetVerticalNormalizedPosition(Lerp(from, 1 - from, CurveUtils::SineInOut(t)));
            co_await NextFrame();
        }
        // The loop ends without drawing t at 1, so the last step is made here.
        scroll->SetVerticalNormalizedPosition(1 - from);
    }

    bool m_startAtBottom = false;
    float m_duration = 1;  ///< Seconds; or, when scaled, seconds for each unit scrolled.
    bool m_scaleDurationBySizeDelta = false;
    bool m_cancelOnPress = true;
    float m_delay = 0;
    bool m_waitForTransitions = true;
};

/// Brings its own object into the middle of the list around it when the value is true.
class DD_ScrollToElementIfTrue final : public UIDataDictionaryListener {
public:
    void OnVariableUpdated(const Value& val) override {
        // Turning false also calls off a scroll that is still waiting for the end of the frame.
        if (!val.ToBool()) return StopAllRoutines();
        if (GetSceneObject()->ActiveInHierarchy()) StartRoutine(ScrollAfterLayout());
    }

    // Jumps there without animation. The object has to be somewhere below a ScrollView.
    void ScrollToThisElement() const {
        ScrollView& scroll = *GetComponentInParent<ScrollView>();
        // Otherwise leftover momentum would carry the content on from its new position.
        scroll.StopMovement();
        scroll.content->SetAnchoredPosition(
            ScrollTargets::Centring(scroll, ScrollTargets::CentreOf(*GetComponent<RectTransform>())));
    }

private:
    Routine ScrollAfterLayout() {
        co_await EndOfFrame();
        ScrollToThisElement();
    }
};

/// Puts scroll views back to a set position when its screen comes in, or when it is enabled.
class ResetScrollRects final : public Component, public IScreenActivatedHandler {
public:
    static void Describe(Type<ResetScrollRects>& type) {
        type.Field("m_scrollRects", &ResetScrollRects::m_scrollRects)
            .Field("m_resetPosition", &ResetScrollRects::m_resetPosition)
            .Field("m_resetOnTransitionIn", &ResetScrollRects::m_resetOnTransitionIn)
            .Field("m_resetOnEnable", &ResetScrollRects::m_resetOnEnable)
            .Handler("Reset", &ResetScrollRects::Reset);
    }

    void Reset() {
        for (const Handle<ScrollView>& scroll : m_scrollRects) scroll->SetNormalizedPosition(m_resetPosition);
    }

private:
    // Reaches this component only on the object of a screen, or on or below that of a layer.
    void OnScreenActivated() override {
        if (m_resetOnTransitionIn) Reset();
    }
    void OnEnable() override {
        if (m_resetOnEnable) Reset();
    }

    std::vector<Handle<ScrollView>> m_scrollRects;
    // A vertical value of 0 is the bottom of the list; resetting to the top needs 1.
    Vector2 m_resetPosition{0};
    bool m_resetOnTransitionIn = true;
    bool m_resetOnEnable = false;
};

ENGINE_REGISTER(DD_AlignScrollByState);
ENGINE_REGISTER(DD_ScrollContents);
ENGINE_REGISTER(DD_ScrollToElementIfTrue);
ENGINE_REGISTER(ResetScrollRects);

}  // namespace KW::Frontend
