#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace Engine {
class CanvasGroup;
class Graphic;
class RectTransform;
class Sprite;
}  // namespace Engine

namespace KW::Frontend {
class BaseTweener;
class SimpleStateMachine;
class UIDataDictionary;
}  // namespace KW::Frontend

namespace Brim {

/// The screen that lessons draw on: a dark mask with a cut-out around one control, an arrow that points at it, a
/// message, and the routing of taps, which reach the highlighted control only as the prompt allows. It follows its
/// target after every layout, at any window size.
class TutorialOverlay final : public Engine::Component,
                              public KW::Frontend::IScreenActivatedHandler,
                              public KW::Frontend::IScreenDisabledHandler,
                              public KW::Frontend::IBackButtonHandler {
public:
    ENGINE_ENUM(eProcessClickMode, Blocked, PassThrough, Close);
    ENGINE_ENUM(eIntroMode, None, ZoomIn, FadeIn);

    static constexpr const char* SCREEN_NAME = "TutorialOverlay";

    /// The glow to show around a highlighted image that uses the sprite.
    struct SpriteGlowState {
        static void Describe(Engine::Type<SpriteGlowState>& type);

        Engine::Ref<Engine::Sprite> m_sprite;
        std::string m_state;
    };

    static void Describe(Engine::Type<TutorialOverlay>& type);
    /// Loads the screen when there is none yet.
    static Engine::Handle<TutorialOverlay> Instance();

    /// Highlights one control. A new prompt replaces the one on show without the screen leaving.
    void Init(const Engine::Handle<Engine::RectTransform>& target, const Engine::Handle<Engine::Graphic>& targetImage,
              const std::string& uiState, eProcessClickMode background, eProcessClickMode foreground,
              bool closeImmediately);
    /// Highlights several controls as one rectangle; a tap on the highlight reaches the one under it, else the first.
    void Init(const std::vector<Engine::Handle<Engine::RectTransform>>& targets,
              const std::vector<Engine::Handle<Engine::Graphic>>& targetImages, const std::string& uiState,
              eProcessClickMode background, eProcessClickMode foreground, bool closeImmediately);
    /// Highlights a rectangle of the world where the main camera shows it on the screen.
    void InitWorldArea(const Engine::Handle<Engine::RectTransform>& target,
                       const Engine::Handle<Engine::Graphic>& targetImage, const std::string& uiState,
                       eProcessClickMode background, eProcessClickMode foreground, bool closeImmediately);
    /// Swallows every tap, with no message, until the next prompt or Deactivate.
    void InitBlocking(bool darkenBackground);
    /// A message alone; any tap closes it. Without darkening, the overlay is clear but still takes the tap.
    void InitNoTarget(const std::string& uiState, bool darkenBackground);
    /// Closes the prompt once; with `transitionOut` the screen leaves when the mask has faded.
    void Deactivate(bool transitionOut);
    /// Lets every tap through to the screens below until the next prompt.
    void AllowClickThrough();
    void SetTutorialArrowState(const std::string& state);
    void HideOutline();
    /// Stops following the target.
    void ClearTargetImage();

    /// A prompt is up and can still be closed.
    bool IsPromptActive() const { return m_active; }
    /// The control that a tap on the highlight is meant for; none while such a tap is swallowed.
    Engine::Handle<Engine::SceneObject> RelayTarget() const;
    /// Of several targets, the one under the point of the screen, else the first.
    Engine::Handle<Engine::SceneObject> TargetAt(Engine::Vector2 screenPoint) const;
    /// The glow shown around the highlight; empty with no target.
    const std::string& GlowState() const { return m_glowState; }
    /// The highlight's own rectangle, in the overlay's space.
    const Engine::Handle<Engine::RectTransform>& HighlightRect() const { return m_highlightRect; }
    const Engine::Handle<Engine::RectTransform>& ArrowRect() const { return m_arrow; }
    const Engine::Handle<Engine::RectTransform>& MessageRect() const { return m_message; }
    const Engine::Handle<Engine::Transform>& FlipTransform() const { return m_flipTransform; }

    // From the overlay's own parts.
    void OnHighlightPointer(Engine::PointerEventData& event,
                            void (*deliver)(const Engine::Handle<Engine::SceneObject>&, Engine::PointerEventData&));
    void OnHighlightClicked(Engine::PointerEventData& event);
    void OnBackgroundClicked();

    eProcessClickMode BackgroundClickMode = eProcessClickMode::Blocked;
    eProcessClickMode HighlightClickMode = eProcessClickMode::Blocked;
    /// Drags on the highlight reach the target.
    bool DragsForwarded = false;
    /// What Back does while this prompt stands, which the next prompt clears; without one, Back waits for the prompt.
    std::function<void()> BackAction;

private:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    bool OnBackButton() override;

    void InitTargets(const std::vector<Engine::Handle<Engine::RectTransform>>& targets,
                     const std::vector<Engine::Handle<Engine::Graphic>>& targetImages, const std::string& uiState,
                     eProcessClickMode background, eProcessClickMode foreground, bool closeImmediately,
                     bool isWorldArea);
    void Prepare(const std::string& uiState, eIntroMode introMode);
    std::optional<Engine::Rect> TargetsScreenRect() const;
    void SetGlowState(const std::string& state);
    void ActivateScreen(bool playIntro);
    void PlayIntro();
    void PositionHighlight();
    void CollapseHighlight();
    void PlaceMessageAndArrow(bool hasTarget);
    std::vector<Engine::Rect> WordsBeneath() const;
    bool IsInteractive() const;
    void SendDone() const;
    /// Shows the mask at once: dark at the fade's start, clear at its end.
    void SetMaskFade(bool clear);
    /// From where the fade stands: forward clears the mask, backward darkens it.
    void FadeMask(bool clear);
    bool IsIntroPlaying() const;
    Engine::Routine Flash();
    Engine::Routine ExitScreenAfterFade();

    static Engine::Handle<TutorialOverlay> g_instance;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<Engine::CanvasGroup> m_rootCanvasGroup;
    Engine::Handle<Engine::CanvasGroup> m_maskGroup;
    Engine::Handle<Engine::RectTransform> m_highlightRect;
    Engine::Handle<Engine::RectTransform> m_tapArea;  ///< Over the target, unscaled by the intro.
    Engine::Handle<Engine::RectTransform> m_outline;
    Engine::Handle<Engine::RectTransform> m_arrow;
    Engine::Handle<Engine::RectTransform> m_message;

    Engine::Handle<Engine::RectTransform> m_target;  ///< The first of the targets.
    Engine::Handle<Engine::Graphic> m_targetImage;
    std::vector<Engine::Handle<Engine::RectTransform>> m_targets;
    std::vector<Engine::Handle<Engine::Graphic>> m_targetImages;
    bool m_screenSpaceHighlightOfWorldRect = false;
    Engine::Handle<KW::Frontend::SimpleStateMachine> m_glowStateMachine;
    std::vector<SpriteGlowState> m_spriteGlowStates;
    std::string m_defaultGlowState;
    std::string m_glowState;
    Engine::Handle<Engine::Transform> m_flipTransform;
    Engine::Rect m_placedAt;  ///< The target's screen rectangle at the last placement, in pixels.
    Engine::Vector2 m_placedMessageSize{0};
    bool m_closeImmediately = false;
    bool m_active = false;
    eIntroMode m_introMode = eIntroMode::None;
    Engine::Handle<KW::Frontend::BaseTweener> m_introTween;  ///< Zooms the cut-out in onto its target.
    /// Played forward they clear the mask, backward they darken it.
    std::vector<Engine::Handle<KW::Frontend::BaseTweener>> m_fadeOutTweens;
    Engine::Handle<KW::Frontend::BaseTweener> m_flashTween;  ///< One pulse of the outline.
    Engine::RoutineHandle m_flash;
    Engine::RoutineHandle m_waitForFadeCoroutine;
};

/// The part of the overlay over the highlighted control.
class TutorialHighlightArea final : public Engine::Component,
                                    public Engine::IPointerRelay,
                                    public Engine::IPointerDownHandler,
                                    public Engine::IPointerUpHandler,
                                    public Engine::IPointerClickHandler,
                                    public Engine::IInitializePotentialDragHandler,
                                    public Engine::IBeginDragHandler,
                                    public Engine::IDragHandler,
                                    public Engine::IEndDragHandler {
public:
    Engine::Handle<Engine::SceneObject> RelayTarget() const override;

private:
    void OnPointerDown(Engine::PointerEventData& event) override;
    void OnPointerUp(Engine::PointerEventData& event) override;
    void OnPointerClick(Engine::PointerEventData& event) override;
    void OnInitializePotentialDrag(Engine::PointerEventData& event) override;
    void OnBeginDrag(Engine::PointerEventData& event) override;
    void OnDrag(Engine::PointerEventData& event) override;
    void OnEndDrag(Engine::PointerEventData& event) override;
    Engine::Handle<TutorialOverlay> Overlay() const { return GetComponentInParent<TutorialOverlay>(); }
};

/// The rest of the overlay, which takes every other tap.
class TutorialOverlayBackground final : public Engine::Component, public Engine::IPointerClickHandler {
private:
    void OnPointerClick(Engine::PointerEventData& event) override;
};

}  // namespace Brim
