/*
 * Draws a tutorial prompt over the other screens and decides where its taps go. The Init methods
 * store targets and click modes, reset the last prompt's settings through Prepare and call
 * ActivateScreen; if the screen is not up yet, OnScreenActivated starts the mask's animation later
 * from the stored intro mode. While a target is set, LateUpdate places the cut-out, arrow and
 * message again as the target or the message's size changes. Taps enter through the two small
 * components at the end, and one that closes the prompt leads through Deactivate to the ON_DONE
 * flow event, at once or after the fade.
 */
#include "game/tutorial/TutorialOverlay.h"

#include <cmath>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/UiEvents.h"
#include "framework/core/Debug.h"
#include "framework/frontend/SimpleStateMachine.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/layout/UiUtils.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/frontend/tweeners/BaseTweener.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Frontend::FEScreenManager;

namespace {

/// Units of the overlay between the cut-out and the arrow, and between the arrow and the message.
constexpr float kArrowGap = 8;
// The arrow is placed as a square box with this side, whichever way it is turned.
constexpr float kArrowSize = 56;
// Kept free between the message and the edges of the mask's area.
constexpr float kMessageMargin = 32;
/// The message is tried at heights this far apart.
constexpr float kMessageStep = 8;
/// Units of distance from the arrow that the message would rather go than cover a square unit of words.
constexpr float kWordWeight = 1;
// Words fainter than this, by their own colour or by the groups above them, count as unseen and
// may be covered.
constexpr float kFaintest = 0.02f;
/// Pixels that the target must move before the highlight follows.
constexpr float kFollowThreshold = 0.01f;

// The plain search goes first; the wider one is only for a graphic that has no active canvas above
// it.
Handle<Canvas> GetParentCanvas(const Graphic& graphic) {
    const Handle<Canvas> active = graphic.GetComponentInParent<Canvas>();
    return active ? active : graphic.GetComponentInParent<Canvas>(true);
}

// The tolerance keeps rounding noise from causing a new placement, which would search all the
// words on the screen again.
bool SameRect(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < kFollowThreshold && std::abs(a.y - b.y) < kFollowThreshold &&
           std::abs(a.width - b.width) < kFollowThreshold && std::abs(a.height - b.height) < kFollowThreshold;
}

Rect Centred(Vector2 centre, Vector2 size) { return Rect::FromCorners(centre - size / 2.f, centre + size / 2.f); }

// Boxes that only share an edge do not overlap: for x ranges 0 to 10 and 10 to 20, the test 10 <
// 10 fails.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}

/// How much of a box lies over the words, in square units.
float Overlap(const Rect& box, const std::vector<Rect>& words) {
    // Each line counts on its own, so where lines overlap one another the sum can exceed the box:
    // a 10 by 10 box under two lines that both cover it gives 200.
    float covered = 0;
    for (const Rect& word : words) {
        const Vector2 low = glm::max(box.Min(), word.Min());
        const Vector2 high = glm::min(box.Max(), word.Max());
        // Both extents must be positive. For a word apart from the box on both axes, two negative
        // differences would multiply to a positive area.
        if (high.x > low.x && high.y > low.y) covered += (high.x - low.x) * (high.y - low.y);
    }
    return covered;
}

}  // namespace

Handle<TutorialOverlay> TutorialOverlay::g_instance;

ENGINE_REGISTER(TutorialOverlay);
ENGINE_REGISTER(TutorialHighlightArea);
ENGINE_REGISTER(TutorialOverlayBackground);

void TutorialOverlay::SpriteGlowState::Describe(Type<SpriteGlowState>& type) {
    type.Field("m_sprite", &SpriteGlowState::m_sprite).Field("m_state", &SpriteGlowState::m_state);
}

void TutorialOverlay::Describe(Type<TutorialOverlay>& type) {
    type.Field("m_glowStateMachine", &TutorialOverlay::m_glowStateMachine)
        .Field("m_spriteGlowStates", &TutorialOverlay::m_spriteGlowStates)
        .Field("m_defaultGlowState", &TutorialOverlay::m_defaultGlowState)
        .Field("m_flipTransform", &TutorialOverlay::m_flipTransform)
        .Field("m_introTween", &TutorialOverlay::m_introTween)
        .Field("m_fadeOutTweens", &TutorialOverlay::m_fadeOutTweens)
        .Field("m_flashTween", &TutorialOverlay::m_flashTween)
        .Handler("OnBackgroundClicked", &TutorialOverlay::OnBackgroundClicked);
}

Handle<TutorialOverlay> TutorialOverlay::Instance() {
    // The search result is not used: Awake of the loaded screen sets g_instance, which is read
    // again below. The handle stays empty when there is no screen manager or the screen has not
    // come up.
    if (!g_instance) {
        if (const auto screens = FEScreenManager::Instance()) screens->FindScreen(SCREEN_NAME);
    }
    return g_instance;
}

void TutorialOverlay::Awake() {
    g_instance = this;
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    // These paths tie the code to the layout's hierarchy; whoever moves or renames one of the
    // nodes must change its path here too.
    const Handle<Transform> maskLayer = GetTransform()->Find("TutorialOverlayLayer/TutorialMaskLayer");
    m_rootCanvasGroup = maskLayer->GetComponent<CanvasGroup>();
    m_maskGroup = maskLayer->Find("Mask")->GetComponent<CanvasGroup>();
    m_highlightRect = maskLayer->Find("Mask/Highlight").As<RectTransform>();
    m_tapArea = maskLayer->Find("Mask/Area").As<RectTransform>();
    m_outline = maskLayer->Find("Outline").As<RectTransform>();
    m_arrow = maskLayer->Find("Arrow").As<RectTransform>();
    m_message = maskLayer->Find("Message").As<RectTransform>();
}

void TutorialOverlay::OnDestroy() {
    // Only the registered overlay clears the pointer, so the end of an older one does not
    // unregister a newer one that has taken its place.
    if (g_instance == Handle<TutorialOverlay>(this)) g_instance = {};
}

void TutorialOverlay::Init(const Handle<RectTransform>& target, const Handle<Graphic>& targetImage,
                           const std::string& uiState, eProcessClickMode background, eProcessClickMode foreground,
                           bool closeImmediately) {
    InitTargets({target}, {targetImage}, uiState, background, foreground, closeImmediately, false);
}

void TutorialOverlay::Init(const std::vector<Handle<RectTransform>>& targets,
                           const std::vector<Handle<Graphic>>& targetImages, const std::string& uiState,
                           eProcessClickMode background, eProcessClickMode foreground, bool closeImmediately) {
    InitTargets(targets, targetImages, uiState, background, foreground, closeImmediately, false);
}

void TutorialOverlay::InitWorldArea(const Handle<RectTransform>& target, const Handle<Graphic>& targetImage,
                                    const std::string& uiState, eProcessClickMode background,
                                    eProcessClickMode foreground, bool closeImmediately) {
    InitTargets({target}, {targetImage}, uiState, background, foreground, closeImmediately, true);
}

void TutorialOverlay::InitTargets(const std::vector<Handle<RectTransform>>& targets,
                                  const std::vector<Handle<Graphic>>& targetImages, const std::string& uiState,
                                  eProcessClickMode background, eProcessClickMode foreground, bool closeImmediately,
                                  bool isWorldArea) {
    m_targets = targets;
    m_targetImages = targetImages;
    // The first target stands for the group: without it nothing is highlighted, its size is used
    // for the others, and it gets the taps that hit none of them.
    m_target = targets.empty() ? Handle<RectTransform>() : targets.front();
    const Handle<Graphic> targetImage = targetImages.empty() ? Handle<Graphic>() : targetImages.front();
    m_targetImage = targetImage;
    m_screenSpaceHighlightOfWorldRect = isWorldArea;
    m_closeImmediately = closeImmediately;
    // The modes must be set before Prepare, which derives the tap hint from the background mode,
    // and before IsInteractive decides on the arrow below.
    BackgroundClickMode = background;
    HighlightClickMode = foreground;
    Prepare(uiState, eIntroMode::ZoomIn);
    m_dd->SetVariables({{"arrow_active", IsInteractive()}, {"show_outline", true}});
    ActivateScreen(true);
    // A world area is measured with the main camera and needs no canvas. Any other target is
    // measured through its image's canvas; without one there is no rectangle and the highlight
    // collapses.
    if (!isWorldArea && targetImage && !GetParentCanvas(*targetImage))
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
    SetGlowState("");
}

void TutorialOverlay::InitNoTarget(const std::string& uiState, bool darkenBackground) {
    BackgroundClickMode = HighlightClickMode = eProcessClickMode::Close;
    m_closeImmediately = false;
    // With no target left, LateUpdate neither follows a control nor moves the message, which
    // CollapseHighlight puts in the middle.
    m_target = {};
    m_targetImage = {};
    m_targets.clear();
    m_targetImages.clear();
    Prepare(uiState, darkenBackground ? eIntroMode::FadeIn : eIntroMode::None);
    m_dd->SetVariable("arrow_active", false);
    ActivateScreen(false);
    CollapseHighlight();
    SetGlowState("");
}

bool TutorialOverlay::OnBackButton() {
    if (!m_active || !BackAction) return false;
    // The action is taken out before it runs, so it runs at most once, and it may itself open a
    // prompt and set a new BackAction without that being wiped afterwards.
    std::exchange(BackAction, {})();
    return true;
}

// Undoes what was set for the last prompt: forwarded drags, the Back action and the click-through
// of AllowClickThrough. Callers must therefore set any of these after the Init call, not before
// it.
void TutorialOverlay::Prepare(const std::string& uiState, eIntroMode introMode) {
    m_introMode = introMode;
    DragsForwarded = false;
    BackAction = {};
    m_rootCanvasGroup->blocksRaycasts = true;
    // The state's name is also the end of the text key: "Shop" gives "TEXT_Lesson_Shop". An empty
    // state gives an empty message, not the bare prefix.
    m_dd->SetVariables({{"message_state", uiState},
                        {"message", uiState.empty() ? "" : "TEXT_Lesson_" + uiState},
                        {"tap_hint", BackgroundClickMode == eProcessClickMode::Close}});
}

void TutorialOverlay::ActivateScreen(bool playIntro) {
    const auto screens = FEScreenManager::Instance();
    // When the screen is not up, only the flow event is sent. OnScreenActivated does the rest from
    // m_introMode, which is why Prepare has to store the mode before this call.
    if (!screens->IsScreenOnDirtyStack(GetSceneObject()->Name())) {
        FEFlowController::Instance()->SendFlowEvent("ON_TUTORIAL", "tutorial");
        return;
    }
    // A prompt that was closed a moment ago must not take the new one away as it leaves.
    std::exchange(m_waitForFadeCoroutine, {}).Stop();
    m_active = true;
    if (playIntro) return PlayIntro();
    // On a screen already up the mask moves on from where it stands, towards clear for None and
    // towards dark otherwise, so that it does not jump between two prompts.
    FadeMask(m_introMode == eIntroMode::None);
}

void TutorialOverlay::OnScreenActivated() {
    m_active = true;
    switch (m_introMode) {
        case eIntroMode::ZoomIn: return PlayIntro();
        // The mask is first set clear, whatever the last prompt left, and then runs backward to
        // dark.
        case eIntroMode::FadeIn: SetMaskFade(true); return FadeMask(false);
        case eIntroMode::None: return SetMaskFade(true);
    }
}

void TutorialOverlay::OnScreenDisabled() {
    // The pending exit is stopped, or it would send ON_DONE for a screen that has already left.
    std::exchange(m_waitForFadeCoroutine, {}).Stop();
    std::exchange(m_flash, {}).Stop();
    m_active = false;
}

void TutorialOverlay::PlayIntro() {
    if (m_introTween) {
        m_introTween->Play(true);
        // Puts the zoom at its start at once, so that the cut-out is not shown at the scale left
        // by the last prompt.
        m_introTween->Sample(0, false);
    }
    SetMaskFade(false);
    // The old pulse routine ends before a new one starts; otherwise two of them would drive the
    // same tween.
    std::exchange(m_flash, {}).Stop();
    m_flash = StartRoutine(Flash());
}

void TutorialOverlay::SetMaskFade(bool clear) {
    for (const Handle<KW::Frontend::BaseTweener>& fade : m_fadeOutTweens) {
        if (!fade) continue;
        // A running fade is stopped first, or it would move on from the value set here. The time
        // is stored as well as sampled because FadeMask resumes from it: with a duration of 0.3,
        // clear stores 0.3, and a later backward run goes from there down to 0.
        fade->Stop();
        fade->m_t = clear ? fade->m_duration : 0;
        fade->Sample(fade->m_t, false);
    }
}

void TutorialOverlay::FadeMask(bool clear) {
    for (const Handle<KW::Frontend::BaseTweener>& fade : m_fadeOutTweens)
        if (fade) fade->Resume(clear);
}

bool TutorialOverlay::IsIntroPlaying() const { return m_introTween && m_introTween->IsEnabled(); }

/// The outline pulses, once the cut-out has zoomed in, for as long as the player is to tap the control.
Routine TutorialOverlay::Flash() {
    while (IsIntroPlaying()) co_await NextFrame();
    // Looks again on every frame: a pulse that has run out is started anew, and once the prompt
    // closes or its click modes change, the tween goes back to its start so that the outline is
    // not left in mid-pulse. For a prompt that is not interactive the routine ends on its first
    // pass.
    for (;; co_await NextFrame()) {
        if (!m_flashTween) co_return;
        if (!m_active || !IsInteractive()) {
            m_flashTween->Stop();
            m_flashTween->Sample(0, false);
            co_return;
        }
        if (!m_flashTween->IsEnabled()) m_flashTween->Play(true);
    }
}

void TutorialOverlay::Deactivate(bool transitionOut) {
    // The flag makes a second call do nothing, so that two quick taps cannot start two exits. With
    // transitionOut false no ON_DONE is sent from here; OnHighlightClicked, which closes that way,
    // sends it itself.
    if (!m_active) return;
    m_active = false;
    // After a None prompt the mask is already clear or on its way there.
    if (m_introMode != eIntroMode::None) FadeMask(true);
    m_target = {};
    m_targetImage = {};
    m_targets.clear();
    m_targetImages.clear();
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

// The target itself stays, so taps still reach it and the cut-out stands where it was last placed;
// LateUpdate follows only while both target and image are set.
void TutorialOverlay::ClearTargetImage() {
    m_targetImage = {};
    m_targetImages.clear();
}

// True only when the highlighted control is the one thing to tap. The arrow and the outline's
// pulse depend on it, so a prompt that a tap on the background may close has neither.
bool TutorialOverlay::IsInteractive() const {
    return HighlightClickMode == eProcessClickMode::PassThrough && BackgroundClickMode == eProcessClickMode::Blocked;
}

Handle<SceneObject> TutorialOverlay::RelayTarget() const {
    if (!m_active || !m_target || HighlightClickMode == eProcessClickMode::Blocked) return {};
    return m_target->GetSceneObject();
}

Handle<SceneObject> TutorialOverlay::TargetAt(Vector2 screenPoint) const {
    if (!m_target) return {};
    // Skipped for a single target, where there is nothing to choose. Each target is measured
    // through the canvas of the image at the same index, so the two lists must run in parallel; a
    // target without an image is passed over here. Where rectangles overlap, the earlier one wins.
    for (size_t index = 0; m_targets.size() > 1 && index < m_targets.size(); ++index) {
        const Handle<Graphic> image = index < m_targetImages.size() ? m_targetImages[index] : Handle<Graphic>();
        const Handle<Canvas> canvas = image ? GetParentCanvas(*image) : Handle<Canvas>();
        if (m_targets[index] && canvas && m_targets[index]->ScreenRect(canvas->EventCamera()).Contains(screenPoint))
            return m_targets[index]->GetSceneObject();
    }
    return m_target->GetSceneObject();
}

void TutorialOverlay::OnHighlightPointer(PointerEventData& event,
                                         void (*deliver)(const Handle<SceneObject>&, PointerEventData&)) {
    // Presses and drags are passed on without closing the prompt; only a click does that, in
    // OnHighlightClicked.
    if (m_active && m_target && HighlightClickMode == eProcessClickMode::PassThrough)
        deliver(TargetAt(event.position), event);
}

void TutorialOverlay::OnHighlightClicked(PointerEventData& event) {
    if (!m_active || HighlightClickMode == eProcessClickMode::Blocked) return;
    // Target and modes are read before Deactivate, which clears the targets: asked afterwards,
    // TargetAt would return nothing and the click would be lost.
    const Handle<SceneObject> target = TargetAt(event.position);
    const bool passes = HighlightClickMode == eProcessClickMode::PassThrough;
    const bool closeImmediately = m_closeImmediately;
    // ON_DONE comes from one of two places: from the line below when closing at once, else from
    // the routine that Deactivate starts.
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

Routine TutorialOverlay::ExitScreenAfterFade() {
    // The fades are waited for in turn, which takes only as long as the longest: after 0.5 seconds
    // for one, another of 0.2 started with it has ended and costs no further frame.
    for (const Handle<KW::Frontend::BaseTweener>& fade : m_fadeOutTweens)
        while (fade && fade->IsEnabled()) co_await NextFrame();
    SendDone();
}

void TutorialOverlay::LateUpdate() {
    if (m_target && m_targetImage) {
        const std::optional<Rect> now = TargetsScreenRect();
        // A target that cannot be measured counts as the empty rectangle, the same value that
        // CollapseHighlight stores. The highlight thus collapses once and not again on every
        // frame, and it comes back when the target can be measured.
        if (!SameRect(now.value_or(Rect{}), m_placedAt)) PositionHighlight();
    }
    // A message whose words came after the placement is placed again at its own size.
    if (m_target && m_message->GetRect().Size() != m_placedMessageSize) PlaceMessageAndArrow(true);
    // Between its pulses the outline keeps to the cut-out that it rings, zooming in with it.
    if (!m_flashTween || !m_flashTween->IsEnabled()) m_outline->SetLocalScale(m_highlightRect->LocalScale());
}

/// In pixels: a world rectangle where the main camera shows it; one control's own rectangle; several controls, each
/// counted with the first one's size around its centre.
std::optional<Rect> TutorialOverlay::TargetsScreenRect() const {
    if (!m_target) return std::nullopt;
    if (m_screenSpaceHighlightOfWorldRect) {
        const Handle<Camera> camera = Camera::Main();
        if (!camera) return std::nullopt;
        // The limits start out reversed, so that the first corner sets both.
        Vector2 low(std::numeric_limits<float>::max());
        Vector2 high(std::numeric_limits<float>::lowest());
        for (const Vector3& corner : m_target->WorldCorners()) {
            const Vector2 point(camera->WorldToViewportPoint(corner));
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        // Only the centre is held on the screen, not the edges, so an area out of view keeps its
        // size and shows at the border. On a screen 1000 pixels wide, 1.1 to 1.3 of the width has
        // its centre at 1.2, held at 1, and becomes 900 to 1100 pixels.
        const Vector2 centre = glm::clamp((low + high) / 2.f, Vector2(0), Vector2(1)) * screen;
        const Vector2 size = (high - low) * screen;
        return Rect::FromCorners(centre - size / 2.f, centre + size / 2.f);
    }
    // The first image's canvas gives the camera for all the targets of a group.
    const Handle<Canvas> canvas = m_targetImage ? GetParentCanvas(*m_targetImage) : Handle<Canvas>();
    if (!canvas) return std::nullopt;
    const Rect first = m_target->ScreenRect(canvas->EventCamera());
    if (m_targets.size() < 2) return first;
    Vector2 low = first.Min();
    Vector2 high = first.Max();
    for (const Handle<RectTransform>& target : m_targets) {
        if (!target) continue;
        const Vector2 centre = target->ScreenRect(canvas->EventCamera()).Center();
        // For a first target from 0 to 100 and another centred on 200, the rectangle runs from 0
        // to 250, whatever the other's own width.
        low = glm::min(low, centre - first.Size() / 2.f);
        high = glm::max(high, centre + first.Size() / 2.f);
    }
    return Rect::FromCorners(low, high);
}

void TutorialOverlay::SetGlowState(const std::string& state) {
    m_glowState = state;
    if (m_glowStateMachine) m_glowStateMachine->SetState(state);
}

void TutorialOverlay::PositionHighlight() {
    const std::optional<Rect> placed = TargetsScreenRect();
    if (!placed) return CollapseHighlight();
    m_placedAt = *placed;

    // The glow that suits the target's picture, and a mirrored target mirrors the glow too.
    std::string glow = m_defaultGlowState;
    // Only a single target may choose a glow by its sprite. A group, a sprite that is not listed
    // and an entry with an empty state all keep the default.
    const auto image = m_targets.size() == 1 ? m_targetImage.As<Image>() : Handle<Image>();
    if (image && image->GetSprite()) {
        const auto match = std::ranges::find(m_spriteGlowStates, image->GetSprite(), &SpriteGlowState::m_sprite);
        if (match != m_spriteGlowStates.end() && !match->m_state.empty()) glow = match->m_state;
    }
    SetGlowState(glow);
    if (m_flipTransform) {
        // Only the sign of the scale counts, so -0.5 mirrors the glow fully and does not shrink
        // it. A world area is never mirrored.
        const Vector3 scale = m_screenSpaceHighlightOfWorldRect ? Vector3(1) : m_target->WorldScale();
        m_flipTransform->SetLocalScale(Vector3(scale.x < 0 ? -1 : 1, scale.y < 0 ? -1 : 1, 1));
    }

    const Handle<RectTransform> area = m_highlightRect->ParentRect();
    // The way back from pixels uses the overlay's own camera, since the target may be on a canvas
    // with another one.
    const Handle<Canvas> own = area->GetComponentInParent<Canvas>();
    const Handle<Camera> camera = own ? own->EventCamera() : Handle<Camera>();
    const std::optional<Vector2> low = area->ScreenPointToLocal(m_placedAt.Min(), camera);
    const std::optional<Vector2> high = area->ScreenPointToLocal(m_placedAt.Max(), camera);
    if (!low || !high) return CollapseHighlight();
    // The anchors set below are in the parent's middle, so positions must be counted from there.
    // In a parent that is 800 wide with its origin at the left edge, a local x of 500 becomes 500
    // - 400 = 100.
    const Vector2 centre = (*low + *high) / 2.f - area->GetRect().Center();
    // All three get the same box. The intro changes only the cut-out's scale, so the tap area has
    // its full size from the start.
    for (const Handle<RectTransform>& rect : {m_highlightRect, m_tapArea, m_outline}) {
        rect->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        rect->SetAnchoredPosition(centre);
        // The size stays positive even if the conversion swaps the corners.
        rect->SetSizeDelta(glm::abs(*high - *low));
    }
    PlaceMessageAndArrow(true);
}

// Shrinks the cut-out to nothing in the middle, so that no part of the mask is open and the
// highlight offers no area to tap. Clearing m_placedAt lets LateUpdate see a target that can be
// measured again as moved.
void TutorialOverlay::CollapseHighlight() {
    m_placedAt = {};
    if (m_flipTransform) m_flipTransform->SetLocalScale(Vector3(1));
    for (const Handle<RectTransform>& rect : {m_highlightRect, m_tapArea, m_outline}) {
        rect->SetAnchors(Vector2(0.5f), Vector2(0.5f));
        rect->SetAnchoredPosition({});
        rect->SetSizeDelta({});
    }
    PlaceMessageAndArrow(false);
}

/// The lines of words that the screens under the overlay show, in the mask's space from its centre.
std::vector<Rect> TutorialOverlay::WordsBeneath() const {
    const Handle<RectTransform> area = m_highlightRect->ParentRect();
    const Handle<Canvas> own = area->GetComponentInParent<Canvas>();
    const Handle<Camera> camera = own ? own->EventCamera() : Handle<Camera>();
    const Vector2 origin = area->GetRect().Center();
    std::vector<Rect> words;
    for (const Handle<Graphic>& graphic : Canvas::ShownGraphics()) {
        const Handle<Text> text = graphic.As<Text>();
        // The overlay's own words are left out, or the message would try to avoid itself.
        if (!text || text->GetTransform()->IsChildOf(GetTransform()) || text->GetColor().a < kFaintest) continue;
        if (IsBlank(text->GetText()) || CanvasGroup::EffectOn(*text->GetTransform()).alpha < kFaintest) continue;
        const Handle<Canvas> canvas = GetParentCanvas(*text);
        if (!canvas) continue;
        for (const Rect& line : KW::Frontend::UiUtils::TextLinesOnScreen(*text, canvas->EventCamera())) {
            // Lines are measured in pixels through their own canvas's camera and then brought into
            // the mask's space through the overlay's, so that words from different canvases can be
            // compared with one box.
            const std::optional<Vector2> low = area->ScreenPointToLocal(line.Min(), camera);
            const std::optional<Vector2> high = area->ScreenPointToLocal(line.Max(), camera);
            if (low && high)
                words.push_back(Rect::FromCorners(glm::min(*low, *high) - origin, glm::max(*low, *high) - origin));
        }
    }
    return words;
}

/// The arrow points at the target from beside it and the message stands near the arrow, each where it covers the
/// fewest words of the screen beneath: a prompt that hides what the player is asked about teaches nothing.
void TutorialOverlay::PlaceMessageAndArrow(bool hasTarget) {
    const Rect area = m_highlightRect->ParentRect()->GetRect();
    const Vector2 half = area.Size() / 2.f;
    const Vector2 messageSize = m_message->GetRect().Size();
    // Stored before the early return below, so that the size is up to date for LateUpdate in
    // either case.
    m_placedMessageSize = messageSize;
    m_message->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    m_arrow->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    if (!hasTarget) {
        m_message->SetAnchoredPosition({});
        m_arrow->SetAnchoredPosition({});
        return;
    }

    const Rect target = Centred(m_highlightRect->AnchoredPosition(), m_highlightRect->SizeDelta());
    const std::vector<Rect> words = WordsBeneath();
    // Boxes are counted from the area's middle, so the limits are plus and minus half its size.
    const auto fits = [&](const Rect& box, float margin) {
        return box.x >= -half.x + margin && box.y >= -half.y + margin && box.Max().x <= half.x - margin &&
               box.Max().y <= half.y - margin;
    };

    // Above or below first, on the side with more room, along the target's breadth from its middle outwards; then
    // beside it.
    struct Pointing {
        Vector2 centre;
        float degrees;
    };
    // A target above the middle has more room below it. One exactly in the middle tries above
    // first.
    const bool targetIsHigh = target.Center().y > 0;
    // From the target's edge to the arrow's middle: 8 + 56 / 2 = 36 units, which leaves the gap of
    // 8 between the two boxes.
    const float reach = kArrowGap + kArrowSize / 2;
    std::vector<Pointing> choices;
    for (const bool below : {targetIsHigh, !targetIsHigh}) {
        const float y = below ? target.y - reach : target.Max().y + reach;
        // Shares of the target's width: 100 units wide, it gives offsets of 0, 25, -25, 40 and
        // -40.
        for (const float share : {0.f, 0.25f, -0.25f, 0.4f, -0.4f})
            choices.push_back({{target.Center().x + share * target.width, y}, below ? 180.f : 0.f});
        // The places beside the target come after the five on the roomier side and before the five
        // on the other.
        if (below == targetIsHigh) {
            // The unrotated arrow points down and angles turn anticlockwise, so 90 degrees points
            // right, from the target's left side, and -90 points left.
            choices.push_back({{target.x - reach, target.Center().y}, 90.f});
            choices.push_back({{target.Max().x + reach, target.Center().y}, -90.f});
        }
    }
    const Pointing* arrow = nullptr;
    float arrowCover = 0;
    for (const Pointing& choice : choices) {
        const Rect box = Centred(choice.centre, Vector2(kArrowSize));
        if (!fits(box, 0)) continue;
        const float cover = Overlap(box, words);
        // Among places that cover equally many words the earlier one stays, so the order of the
        // list is the order of preference. The first place that covers none ends the search.
        if (!arrow || cover < arrowCover) {
            arrow = &choice;
            arrowCover = cover;
        }
        if (cover == 0) break;
    }
    // When no place fits, as with a target that fills the area, the first choice is used although
    // part of it lies outside.
    const Pointing placed = arrow ? *arrow : choices.front();
    m_arrow->SetAnchoredPosition(placed.centre);
    m_arrow->SetLocalRotation(glm::angleAxis(glm::radians(placed.degrees), Vector3(0, 0, 1)));

    // The message keeps clear of the cut-out and the arrow, and as close to the arrow's tail as the words allow.
    const Rect arrowArea = Centred(placed.centre, Vector2(kArrowSize + kArrowGap * 2));
    const Rect targetArea = Centred(target.Center(), target.Size() + Vector2(kArrowGap * 2));
    const float turn = glm::radians(placed.degrees);
    // The end of the arrow away from the target, half its size from its middle: 28 units above for
    // 0 degrees, 28 to the left for 90.
    const Vector2 tail = placed.centre + Vector2(-std::sin(turn), std::cos(turn)) * (kArrowSize / 2);
    // How far the message's middle may go from the area's. With an area 800 wide and a message 300
    // wide: 400 - 32 - 150 = 218 units to either side.
    const float side = half.x - kMessageMargin - messageSize.x / 2;
    const float top = half.y - kMessageMargin - messageSize.y / 2;
    // Stays in use when every position tried below touches the arrow or the target: level with the
    // area's middle, as near to the target's x as the margin allows.
    Vector2 best(std::clamp(target.Center().x, -side, side), 0);
    float bestScore = std::numeric_limits<float>::max();
    // Four columns are tried, by the tail, at both edges and in the middle, each from the bottom
    // upwards. A later position must score strictly better to replace an earlier one.
    for (const float x : {std::clamp(tail.x, -side, side), -side, side, 0.f}) {
        for (float y = -top; y <= top; y += kMessageStep) {
            const Rect box = Centred({x, y}, messageSize);
            if (Overlaps(box, arrowArea) || Overlaps(box, targetArea)) continue;
            // A word hidden weighs as much as a long way to read.
            const float score = Overlap(box, words) * kWordWeight + glm::distance(Vector2(x, y), tail);
            if (score < bestScore) {
                best = {x, y};
                bestScore = score;
            }
        }
    }
    m_message->SetAnchoredPosition(best);
}

Handle<SceneObject> TutorialHighlightArea::RelayTarget() const {
    const Handle<TutorialOverlay> overlay = Overlay();
    return overlay ? overlay->RelayTarget() : Handle<SceneObject>();
}

namespace {

// Lets OnHighlightPointer serve every kind of event. It takes a plain function pointer, so the
// lambdas below capture nothing, and each names the handler that its event goes to.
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
    // Clicks take a path of their own because they may also close the prompt.
    if (const auto overlay = Overlay()) overlay->OnHighlightClicked(event);
}

void TutorialHighlightArea::OnInitializePotentialDrag(PointerEventData& event) {
    const auto overlay = Overlay();
    // All four drag events check the flag. Prepare resets it, so a lesson turns it on after
    // opening its prompt.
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
    // The tap ends here and is not sent on to the screens below; the background's mode decides
    // whether it closes the prompt.
    if (const auto overlay = GetComponentInParent<TutorialOverlay>()) overlay->OnBackgroundClicked();
}

}  // namespace Brim
