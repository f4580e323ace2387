// Components that drive tweeners from a press, from being enabled, and from an image's fill.

#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "engine/ui/events/EventHandlers.h"
#include "framework/core/Debug.h"
#include "framework/frontend/tweeners/BaseTweener.h"

using namespace Engine;

namespace KW::Frontend {

// Plays one set of tweeners on pointer down and again on pointer up, each in its configured
// direction or not at all. Awake completes the set before OnEnable and the pointer handlers use
// it.
class UIPressTweeners final : public Component,
                              public IPointerDownHandler,
                              public IPointerUpHandler,
                              public IPointerClickHandler {
public:
    ENGINE_ENUM(eAction, PlayForward, PlayBackward, DoNothing);

    static void Describe(Type<UIPressTweeners>& type) {
        type.Field("m_tweenedObjects", &UIPressTweeners::m_tweenedObjects)
            .Field("m_tweeners", &UIPressTweeners::m_tweeners)
            .Field("m_pointerDown", &UIPressTweeners::m_pointerDown)
            .Field("m_pointerUp", &UIPressTweeners::m_pointerUp);
    }

    void OnPointerDown(PointerEventData&) override { Perform(m_pointerDown); }
    void OnPointerUp(PointerEventData&) override { Perform(m_pointerUp); }
    /// Keeps the click from going to an object further up.
    void OnPointerClick(PointerEventData&) override {}

private:
    void Awake() override {
        for (const Handle<SceneObject>& object : m_tweenedObjects) {
            // Takes the tweeners of the object itself, not of its children, and adds them to those
            // listed directly. An empty reference is logged and skipped.
            if (object)
                std::ranges::copy(object->GetComponents<BaseTweener>(), std::back_inserter(m_tweeners));
            else
                Debug::LogError(ToString() + " has empty reference in tweenedObject list", this);
        }
    }
    void OnEnable() override {
        const bool restsAtEnd = m_pointerDown == eAction::PlayBackward && m_pointerUp == eAction::PlayForward;
        for (const auto& tweener : m_tweeners) {
            tweener->Sample(restsAtEnd ? 1 : 0, false);
            // Keeps a tweener that was written as enabled from playing before the first press.
            tweener->Stop();
        }
    }
    void Perform(eAction action) const {
        if (action == eAction::DoNothing) return;
        // Play starts from an end of the pass, not from the current position. A release halfway
        // through the press therefore runs back from the full value, after the tweener's delay.
        for (const auto& tweener : m_tweeners) tweener->Play(action == eAction::PlayForward);
    }

    std::vector<Handle<SceneObject>> m_tweenedObjects;  ///< Their tweeners join the list.
    std::vector<Handle<BaseTweener>> m_tweeners;
    eAction m_pointerDown = eAction::PlayForward;
    eAction m_pointerUp = eAction::PlayBackward;
};
ENGINE_REGISTER(UIPressTweeners);

/// Plays its object's tweeners from the start whenever it is enabled.
class ResetTweensOnEnable final : public Component {
    void OnEnable() override {
        for (const auto& tweener : GetComponents<BaseTweener>()) {
            tweener->Play(true);
            // Play alone shows nothing until the delay is over, so the first value is drawn here
            // at once. Sample does not move the clock, so the playing is unaffected.
            tweener->Sample(0, true);
        }
    }
};
ENGINE_REGISTER(ResetTweensOnEnable);

/// Holds its object's tweeners at the fill of an image: the one given, or else the nearest above.
class SetTweensByFillAmount final : public Component {
public:
    static void Describe(Type<SetTweensByFillAmount>& type) {
        type.Field("m_filledImage", &SetTweensByFillAmount::m_filledImage);
    }

private:
    void Awake() override {
        // The search begins at the parent, so an image on this very object is found only if it is
        // given explicitly.
        if (!m_filledImage) m_filledImage = GetTransform()->Parent()->GetComponentInParent<Image>();
        // Another image type is only reported, and the component carries on with whatever fill the
        // image returns.
        if (m_filledImage->ImageType() != Image::eType::Filled)
            Debug::LogError("TweenFill currently supports Images set to type Filled", this);
        m_tweeners = GetComponents<BaseTweener>();
        Update();
    }
    void Update() override {
        // Samples only when the fill has changed since the last time.
        if (!m_filledImage || m_filledImage->FillAmount() == m_fill) return;
        m_fill = m_filledImage->FillAmount();
        // The fill is taken as a share of the pass, so 0.25 shows the curve at a quarter whatever
        // the duration. Sampling does not disable the tweeners, so they should be written as
        // disabled, or their own updates would draw over this value.
        for (const auto& tweener : m_tweeners) tweener->Sample(m_fill, true);
    }

    Handle<Image> m_filledImage;
    float m_fill = 0;
    std::vector<Handle<BaseTweener>> m_tweeners;
};
ENGINE_REGISTER(SetTweensByFillAmount);

}  // namespace KW::Frontend
