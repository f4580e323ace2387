// The pointing hand that shows a new player how to drag his quarterback into the lineup.

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Debug.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/lineup/EditTeamScreen.h"
#include "game/ui/lineup/TeamWidgets.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr float kHoldSeconds = 0.5f;
constexpr float kGlideSeconds = 0.25f;
constexpr float kRestSeconds = 1;

// Averages two opposite corners, so the result is the visual centre wherever the pivot sits:
// corners (0, 0) and (124, 165) give (62, 82.5). A transform that is no RectTransform gives its
// plain position.
Vector3 Middle(const Handle<Transform>& transform) {
    const Handle<RectTransform> rect = transform.As<RectTransform>();
    if (!rect) return transform->Position();
    const auto corners = rect->WorldCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace

void EditTeamScreen::StartThumbAnim() {
    // Both routines write the hand's alpha, so a fade-out still under way must end before the loop
    // starts, or the two would fight over it.
    std::exchange(m_thumbFade, {}).Stop();
    std::exchange(m_thumbAnim, {}).Stop();
    if (m_thumb) m_thumbAnim = StartRoutine(ThumbAnim());
}

void EditTeamScreen::StopThumbAnim() {
    // With no loop running there is nothing to fade, and a repeated call leaves a fade already
    // begun undisturbed.
    if (!m_thumbAnim.IsRunning()) return;
    std::exchange(m_thumbAnim, {}).Stop();
    m_thumbFade = StartRoutine(HideThumbWhenFaded());
}

void EditTeamScreen::HideThumb() {
    std::exchange(m_thumbFade, {}).Stop();
    std::exchange(m_thumbAnim, {}).Stop();
    if (!m_thumb) return;
    m_thumb->alpha = 0;
    m_thumb->GetSceneObject()->SetActive(false);
}

std::optional<Vector3> EditTeamScreen::ThumbStart() const {
    std::optional<Vector3> start;
    if (!RestrictDragToPlayer) return start;
    for (const auto& widget : GetComponentsInChildren<TeamPlayerWidget>()) {
        const auto& entry = widget->Entry();
        if (entry && entry->Card == RestrictDragToPlayer) start = Middle(widget->GetTransform());
    }
    return start;
}

std::optional<Vector3> EditTeamScreen::ThumbEnd() const {
    const auto slot = std::ranges::find_if(m_slots, [](const auto& each) { return each && each->Role() == eRole::qb; });
    if (slot == m_slots.end()) return std::nullopt;
    const Handle<Transform> frame = (*slot)->GetTransform()->Find("Place/Frame");
    return Middle(frame ? frame : (*slot)->GetTransform());
}

Routine EditTeamScreen::FadeThumb(float to) {
    // Starting from the current alpha lets a fade take over from an interrupted one without a
    // jump. From 0.4 to 0, the alpha is 0.2 after 0.25 seconds.
    const float from = m_thumb->alpha;
    for (float elapsed = 0; elapsed < kFadeSeconds; elapsed += Time::UnscaledDeltaTime()) {
        m_thumb->alpha = from + (to - from) * (elapsed / kFadeSeconds);
        co_await NextFrame();
    }
    // The loop ends before it writes the final value, so it is set exactly here.
    m_thumb->alpha = to;
}

Routine EditTeamScreen::HideThumbWhenFaded() {
    co_await FadeThumb(0);
    HideThumb();
}

Routine EditTeamScreen::ThumbAnim() {
    const Handle<Transform> thumb = m_thumb->GetTransform();
    // Runs until its handle is stopped; each pass begins with the hand faded out, so its move back
    // to the card isn't seen.
    while (true) {
        m_thumb->GetSceneObject()->SetActive(true);
        co_await WaitUntil([this] { return !GetComponentsInChildren<PlayerCardWidget>().empty(); });
        auto start = ThumbStart();
        if (!start) KW::Debug::LogError("Tutorial QB not sorted to front of CardWidgetList");
        auto end = ThumbEnd();
        if (start) thumb->SetPosition(*start);
        co_await FadeThumb(1);
        co_await WaitRealSeconds(kHoldSeconds);
        // A frame of 0.1 seconds adds 0.4, so t goes 0.4, 0.8, then 1 by the clamp, and the hand
        // never overshoots the slot.
        for (float t = 0; t < 1;) {
            t = std::clamp(t + Time::UnscaledDeltaTime() / kGlideSeconds, 0.f, 1.f);
            // Both ends are looked up again each frame because widgets may move or be rebuilt
            // during the glide. If either is missing, the hand stays put for that frame.
            start = ThumbStart();
            end = ThumbEnd();
            if (start && end) thumb->SetPosition(*start + (*end - *start) * t);
            co_await NextFrame();
        }
        co_await FadeThumb(0);
        co_await WaitRealSeconds(kRestSeconds);
    }
}

}  // namespace Brim
