#include "game/tutorial/TutorialOverlay.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/events/UiEvents.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Frontend::FEScreenManager;

namespace {

constexpr float kFadeSeconds = 0.2f;
/// Units of the overlay between the cut-out and the arrow, and between the arrow and the message.
constexpr float kArrowGap = 8;
constexpr float kArrowSize = 56;
constexpr float kMessageMargin = 32;
/// Pixels that the target must move before the highlight follows.
constexpr float kFollowThreshold = 0.01f;

Handle<Canvas> CanvasAbove(const Graphic& graphic) {
    const Handle<Canvas> active = graphic.GetComponentInParent<Canvas>();
    return active ? active : graphic.GetComponentInParent<Canvas>(true);
}

bool SameRect(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < kFollowThreshold && std::abs(a.y - b.y) < kFollowThreshold &&
           std::abs(a.width - b.width) < kFollowThreshold && std::abs(a.height - b.height) < kFollowThreshold;
}

}  // namespace

Handle<TutorialOverlay> TutorialOverlay::g_instance;

ENGINE_REGISTER(TutorialOverlay);
ENGINE_REGISTER(TutorialHighlightArea);
ENGINE_REGISTER(TutorialOverlayBackground);

void TutorialOverlay::Describe(Type<TutorialOverlay>& type) {
    type.Handler("OnBackgroundClicked", &TutorialOverlay::OnBackgroundClicked);
}

Handle<TutorialOverlay> TutorialOverlay::Instance() {
    if (!g_instance) {
        if (const auto screens = FEScreenManager::Instance()) screens->FindScreen(SCREEN_NAME);
    }
    return g_instance;
}

void TutorialOverlay::Awake() {
    g_instance = this;
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    const Handle<Transform> maskLayer = GetTransform()->Find("TutorialOverlayLayer/TutorialMaskLayer");
    m_rootCanvasGroup = maskLayer->GetComponent<CanvasGroup>();
    m_maskGroup = maskLayer->Find("Mask")->GetComponent<CanvasGroup>();
    m_highlightRect = maskLayer->Find("Mask/Highlight").As<RectTransform>();
    m_outline = maskLayer->Find("Outline").As<RectTransform>();
    m_arrow = maskLayer->Find("Arrow").As<RectTransform>();
    m_message = maskLayer->Find("Message").As<RectTransform>();
}

void TutorialOverlay::OnDestroy() {
    if (g_instance == Handle<TutorialOverlay>(this)) g_instance = {};
}

void TutorialOverlay::Init(const Handle<RectTransform>& target, const Handle<Graphic>& targetImage,
                           const std::string& uiState, eProcessClickMode background, eProcessClickMode foreground,
                           bool closeImmediately) {
    m_target = target;
    m_targetImage = targetImage;
    m_closeImmediately = closeImmediately;
    BackgroundClickMode = background;
    HighlightClickMode = foreground;
    Prepare(uiState, eIntroMode::ZoomIn);
    m_dd->SetVariables({{"arrow_active", IsInteractive()}, {"show_outline", true}});
    ActivateScreen(true);
    if (targetImage && !CanvasAbove(*targetImage))
        KW::Debug::LogError("Failed to find canvas above " + targetImage->GetSceneObject()->Path());
    m_placedAt = {};
    PositionHighlight();
}

void TutorialOverlay::InitBlocking(bool darkenBackground) {
    BackgroundClickMode = HighlightClickMode = eProcessClickMode::Blocked;
    m_closeImmediately = false;
    Prepare("", darkenBackground ? eIntroMode::FadeIn : eIntroMode::None);
    m_dd->SetVariable("arrow_active", false);
    ActivateScreen(false);
    CollapseHighlight();
}

void TutorialOverlay::InitNoTarget(const std::string& uiState, bool darkenBackground) {
    BackgroundClickMode = HighlightClickMode = eProcessClickMode::Close;
    m_closeImmediately = false;
    m_target = {};
    m_targetImage = {};
    Prepare(uiState, darkenBackground ? eIntroMode::FadeIn : eIntroMode::None);
    m_dd->SetVariable("arrow_active", false);
    ActivateScreen(false);
    CollapseHighlight();
}

void TutorialOverlay::Prepare(const std::string& uiState, eIntroMode introMode) {
    m_introMode = introMode;
    DragsForwarded = false;
    m_rootCanvasGroup->blocksRaycasts = true;
    m_dd->SetVariables({{"message_state", uiState},
                        {"message", uiState.empty() ? "" : "TEXT_Lesson_" + uiState},
                        {"tap_hint", BackgroundClickMode == eProcessClickMode::Close}});
}

void TutorialOverlay::ActivateScreen(bool playIntro) {
    const auto screens = FEScreenManager::Instance();
    if (!screens->IsScreenOnDirtyStack(GetSceneObject()->Name())) {
        FEFlowController::Instance()->SendFlowEvent("ON_TUTORIAL", "tutorial");
        return;
    }
    // A prompt that was closed a moment ago must not take the new one away as it leaves.
    std::exchange(m_waitForFadeCoroutine, {}).Stop();
    m_active = true;
    if (playIntro) return PlayIntro();
    std::exchange(m_fade, {}).Stop();
    m_fade = StartRoutine(FadeMask(m_introMode == eIntroMode::None ? 0 : 1));
}

void TutorialOverlay::OnScreenActivated() {
    m_active = true;
    if (m_introMode == eIntroMode::ZoomIn) return PlayIntro();
    m_maskGroup->alpha = 0;
    if (m_introMode == eIntroMode::FadeIn) m_fade = StartRoutine(FadeMask(1));
}

void TutorialOverlay::OnScreenDisabled() {
    std::exchange(m_waitForFadeCoroutine, {}).Stop();
    std::exchange(m_fade, {}).Stop();
    m_active = false;
}

void TutorialOverlay::PlayIntro() {
    std::exchange(m_fade, {}).Stop();
    m_maskGroup->alpha = 1;
    m_pulseTime = 0;
}

void TutorialOverlay::Deactivate(bool transitionOut) {
    if (!m_active) return;
    m_active = false;
    std::exchange(m_fade, {}).Stop();
    if (m_introMode != eIntroMode::None) m_fade = StartRoutine(FadeMask(0));
    m_target = {};
    m_targetImage = {};
    m_dd->SetVariables({{"arrow_active", false}, {"message_state", ""}, {"message", ""}});
    if (transitionOut) m_waitForFadeCoroutine = StartRoutine(ExitScreenAfterFade());
}

void TutorialOverlay::AllowClickThrough() {
    m_rootCanvasGroup->blocksRaycasts = false;
    // The taps are the play's, not the prompt's.
    m_dd->SetVariable("tap_hint", false);
}

void TutorialOverlay::SetTutorialArrowState(const std::string& state) { m_dd->SetVariable("arrow_state", state); }

void TutorialOverlay::HideOutline() { m_dd->SetVariable("show_outline", false); }

void TutorialOverlay::ClearTargetImage() { m_targetImage = {}; }

bool TutorialOverlay::IsInteractive() const {
    return HighlightClickMode == eProcessClickMode::PassThrough && BackgroundClickMode == eProcessClickMode::Blocked;
}

Handle<SceneObject> TutorialOverlay::RelayTarget() const {
    if (!m_active || !m_target || HighlightClickMode == eProcessClickMode::Blocked) return {};
    return m_target->GetSceneObject();
}

void TutorialOverlay::OnHighlightPointer(PointerEventData& event,
                                         void (*deliver)(const Handle<SceneObject>&, PointerEventData&)) {
    if (m_active && m_target && HighlightClickMode == eProcessClickMode::PassThrough)
        deliver(m_target->GetSceneObject(), event);
}

void TutorialOverlay::OnHighlightClicked(PointerEventData& event) {
    if (!m_active || HighlightClickMode == eProcessClickMode::Blocked) return;
    const Handle<SceneObject> target = m_target ? m_target->GetSceneObject() : Handle<SceneObject>();
    const bool passes = HighlightClickMode == eProcessClickMode::PassThrough;
    const bool closeImmediately = m_closeImmediately;
    Deactivate(!closeImmediately);
    if (closeImmediately) SendDone();
    // The prompt is closed first, so that a control which starts the next step finds the overlay free.
    if (passes && target) UiEvents::SendUp(target, &IPointerClickHandler::OnPointerClick, event);
}

void TutorialOverlay::OnBackgroundClicked() {
    if (!m_active) return;
    if (BackgroundClickMode == eProcessClickMode::PassThrough)
        return KW::Debug::LogError("PassThrough ClickMode not implemented");
    if (BackgroundClickMode == eProcessClickMode::Close) Deactivate(true);
}

void TutorialOverlay::SendDone() const { FEFlowController::Instance()->SendFlowEvent("ON_DONE", "tutorial"); }

Routine TutorialOverlay::FadeMask(float to) {
    const float from = m_maskGroup->alpha;
    for (float elapsed = 0; elapsed < kFadeSeconds; elapsed += Time::UnscaledDeltaTime()) {
        m_maskGroup->alpha = from + (to - from) * (elapsed / kFadeSeconds);
        co_await NextFrame();
    }
    m_maskGroup->alpha = to;
}

Routine TutorialOverlay::ExitScreenAfterFade() {
    while (m_fade.IsRunning()) co_await NextFrame();
    SendDone();
}

void TutorialOverlay::LateUpdate() {
    if (m_target && m_targetImage) {
        const Handle<Canvas> canvas = CanvasAbove(*m_targetImage);
        const Rect now = canvas ? m_target->ScreenRect(canvas->EventCamera()) : Rect{};
        if (!SameRect(now, m_placedAt)) PositionHighlight();
    }
    // The outline pulses while the player is to tap the control.
    m_pulseTime += Time::UnscaledDeltaTime();
    const float scale = m_active && IsInteractive() ? 1 + 0.03f * (1 - std::cos(m_pulseTime * 5)) : 1;
    m_outline->SetLocalScale(Vector3(scale, scale, 1));
}

void TutorialOverlay::PositionHighlight() {
    const Handle<Canvas> canvas = m_targetImage ? CanvasAbove(*m_targetImage) : Handle<Canvas>();
    if (!m_target || !canvas) return CollapseHighlight();
    m_placedAt = m_target->ScreenRect(canvas->EventCamera());

    const Handle<RectTransform> area = m_highlightRect->ParentRect();
    const Handle<Canvas> own = area->GetComponentInParent<Canvas>();
    const Handle<Camera> camera = own ? own->EventCamera() : Handle<Camera>();
    const std::optional<Vector2> low = area->ScreenPointToLocal(m_placedAt.Min(), camera);
    const std::optional<Vector2> high = area->ScreenPointToLocal(m_placedAt.Max(), camera);
    if (!low || !high) return CollapseHighlight();
    const Vector2 centre = (*low + *high) / 2.f - area->GetRect().Center();
    for (const Handle<RectTransform>& rect : {m_highlightRect, m_outline}) {
        rect->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        rect->SetAnchoredPosition(centre);
        rect->SetSizeDelta(glm::abs(*high - *low));
    }
    PlaceMessageAndArrow(true);
}

void TutorialOverlay::CollapseHighlight() {
    m_placedAt = {};
    for (const Handle<RectTransform>& rect : {m_highlightRect, m_outline}) {
        rect->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        rect->SetAnchoredPosition({});
        rect->SetSizeDelta({});
    }
    PlaceMessageAndArrow(false);
}

/// The message goes to the half of the screen that the target leaves free, and the arrow between the two.
void TutorialOverlay::PlaceMessageAndArrow(bool hasTarget) {
    const Rect area = m_highlightRect->ParentRect()->GetRect();
    const Vector2 centre = m_highlightRect->AnchoredPosition();
    const float halfHeight = m_highlightRect->SizeDelta().y / 2;
    const bool targetIsHigh = hasTarget && centre.y > 0;
    const float messageHeight = m_message->GetRect().height;

    float messageY = 0;
    if (hasTarget) {
        const float edge = targetIsHigh ? centre.y - halfHeight - kArrowGap * 2 - kArrowSize
                                        : centre.y + halfHeight + kArrowGap * 2 + kArrowSize;
        const float limit = area.height / 2 - kMessageMargin - messageHeight / 2;
        messageY =
            targetIsHigh ? std::max(edge - messageHeight / 2, -limit) : std::min(edge + messageHeight / 2, limit);
    }
    const float halfWidth = m_message->GetRect().width / 2;
    const float messageX = hasTarget ? std::clamp(centre.x, -area.width / 2 + kMessageMargin + halfWidth,
                                                  area.width / 2 - kMessageMargin - halfWidth)
                                     : 0;
    m_message->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    m_message->SetAnchoredPosition({messageX, messageY});

    const float arrowY = targetIsHigh ? centre.y - halfHeight - kArrowGap - kArrowSize / 2
                                      : centre.y + halfHeight + kArrowGap + kArrowSize / 2;
    m_arrow->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    m_arrow->SetAnchoredPosition({centre.x, arrowY});
    m_arrow->SetLocalRotation(glm::angleAxis(glm::radians(targetIsHigh ? 180.f : 0.f), Vector3(0, 0, 1)));
}

Handle<SceneObject> TutorialHighlightArea::RelayTarget() const {
    const Handle<TutorialOverlay> overlay = Overlay();
    return overlay ? overlay->RelayTarget() : Handle<SceneObject>();
}

namespace {

template <class Interface>
void Deliver(const Handle<SceneObject>& target, void (Interface::*handler)(PointerEventData&),
             PointerEventData& event) {
    UiEvents::SendUp(target, handler, event);
}

}  // namespace

void TutorialHighlightArea::OnPointerDown(PointerEventData& event) {
    if (const auto overlay = Overlay()) {
        overlay->OnHighlightPointer(event, [](const Handle<SceneObject>& target, PointerEventData& data) {
            Deliver(target, &IPointerDownHandler::OnPointerDown, data);
        });
    }
}

void TutorialHighlightArea::OnPointerUp(PointerEventData& event) {
    if (const auto overlay = Overlay()) {
        overlay->OnHighlightPointer(event, [](const Handle<SceneObject>& target, PointerEventData& data) {
            Deliver(target, &IPointerUpHandler::OnPointerUp, data);
        });
    }
}

void TutorialHighlightArea::OnPointerClick(PointerEventData& event) {
    if (const auto overlay = Overlay()) overlay->OnHighlightClicked(event);
}

void TutorialHighlightArea::OnInitializePotentialDrag(PointerEventData& event) {
    const auto overlay = Overlay();
    if (overlay && overlay->DragsForwarded) {
        overlay->OnHighlightPointer(event, [](const Handle<SceneObject>& target, PointerEventData& data) {
            Deliver(target, &IInitializePotentialDragHandler::OnInitializePotentialDrag, data);
        });
    }
}

void TutorialHighlightArea::OnBeginDrag(PointerEventData& event) {
    const auto overlay = Overlay();
    if (overlay && overlay->DragsForwarded) {
        overlay->OnHighlightPointer(event, [](const Handle<SceneObject>& target, PointerEventData& data) {
            Deliver(target, &IBeginDragHandler::OnBeginDrag, data);
        });
    }
}

void TutorialHighlightArea::OnDrag(PointerEventData& event) {
    const auto overlay = Overlay();
    if (overlay && overlay->DragsForwarded) {
        overlay->OnHighlightPointer(event, [](const Handle<SceneObject>& target, PointerEventData& data) {
            Deliver(target, &IDragHandler::OnDrag, data);
        });
    }
}

void TutorialHighlightArea::OnEndDrag(PointerEventData& event) {
    const auto overlay = Overlay();
    if (overlay && overlay->DragsForwarded) {
        overlay->OnHighlightPointer(event, [](const Handle<SceneObject>& target, PointerEventData& data) {
            Deliver(target, &IEndDragHandler::OnEndDrag, data);
        });
    }
}

void TutorialOverlayBackground::OnPointerClick(PointerEventData&) {
    if (const auto overlay = GetComponentInParent<TutorialOverlay>()) overlay->OnBackgroundClicked();
}

}  // namespace Brim
