/*
 * Turns a drag over a horizontal carousel into a glide that ends on one item, and a drag over a
 * button into a swipe. A press notes the nearest item and stops any easing; the release sets
 * m_primed, and the next LateUpdate has GetScrollIndex choose an item and a routine ease to it.
 * The inherited LateUpdate runs only during a drag. LateUpdate also starts an easing by itself
 * when the content lies still away from its nearest item.
 */
#include "game/ui/modes/stadiums/LerpingScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/ui/scrolling/DD_ScrollToElementBase.h"

namespace Brim {

using namespace Engine;

namespace {

// Compared with squared distances, so content counts as arrived within about 0.22 units of its
// target.
constexpr float kArrivedSquared = 0.05f;
constexpr float kSlowestSpeed = 1;  ///< Units a second, below which the easing's speed counts as none.

const ClientTweakParams& Tweaks() { return *ClientTweakParams::Instance(); }

}  // namespace

ENGINE_REGISTER(LerpingScrollRectData);
ENGINE_REGISTER(LerpingScrollRect);
ENGINE_REGISTER(LockedScrollRect);
ENGINE_REGISTER(DragButton);

void LerpingScrollRectData::Describe(Type<LerpingScrollRectData>& type) {
    type.Field("m_maxVelocity", &LerpingScrollRectData::m_maxVelocity)
        .Field("m_thresholds", &LerpingScrollRectData::m_thresholds)
        .Field("m_enableLogging", &LerpingScrollRectData::m_enableLogging);
}

void LerpingScrollRect::Describe(Type<LerpingScrollRect>& type) { type.Base<ScrollView>(); }

void LerpingScrollRect::Awake() {
    m_data = GetComponent<LerpingScrollRectData>();
    // GetScrollIndex reads m_data without a check, so an object without its own settings gets the
    // defaults.
    if (!m_data) m_data = GetSceneObject()->AddComponent<LerpingScrollRectData>();
}

int LerpingScrollRect::GetClosestItem() const {
    if (!content || content->ChildCount() == 0) return -1;
    const RectTransform& view = ViewRect();
    const Vector3 centre = view.TransformPoint(Vector3(view.GetRect().Center(), 0));
    int closest = -1;
    float best = 0;
    for (int i = 0; i < content->ChildCount(); ++i) {
        const Vector3 offset = content->GetChild(i)->Position() - centre;
        // Squared distances order the items just as true ones would. The strict comparison below
        // lets the earlier child win a tie.
        const float distance = glm::dot(offset, offset);
        if (closest < 0 || distance < best) {
            closest = i;
            best = distance;
        }
    }
    return closest;
}

void LerpingScrollRect::OnInitializePotentialDrag(PointerEventData& event) {
    // A fling counts its items from this one, so it is taken before the drag moves the content.
    m_currentIndex = GetClosestItem();
    if (content) m_startPosition = Vector3(content->AnchoredPosition(), 0);
    std::exchange(m_lerpRoutine, {}).Stop();

    ScrollView::OnInitializePotentialDrag(event);
    if (Tweaks().m_lerpScrollImmediateDrag) {
        // With immediate drag the press itself begins the drag, and OnBeginDrag returns early so
        // that it does not begin twice.
        ScrollView::OnBeginDrag(event);
        event.dragging = true;
        m_isDragging = true;
    }
    if (Tweaks().m_lerpScrollAltVelocity) {
        m_velocity = {};
        m_lastCursorPos = LocalPointer(event).value_or(m_lastCursorPos);
    }
}

void LerpingScrollRect::OnBeginDrag(PointerEventData& event) {
    if (Tweaks().m_lerpScrollImmediateDrag) return;
    ScrollView::OnBeginDrag(event);
    m_isDragging = true;
}

void LerpingScrollRect::OnDrag(PointerEventData& event) {
    ScrollView::OnDrag(event);
    UpdateVelocity(event);
}

void LerpingScrollRect::OnEndDrag(PointerEventData& event) {
    ScrollView::OnEndDrag(event);
    m_isDragging = false;
    m_primed = true;
    UpdateVelocity(event);
}

void LerpingScrollRect::UpdateVelocity(const PointerEventData& event) {
    if (!Tweaks().m_lerpScrollAltVelocity) return;
    const std::optional<Vector2> pointer = LocalPointer(event);
    const float deltaTime = Time::UnscaledDeltaTime();
    if (!pointer || deltaTime <= 0) return;
    const Vector2 raw = (*pointer - m_lastCursorPos) / deltaTime;
    if (Tweaks().m_lerpScrollVelocitySmooth) {
        // Moves a share of the way to the new sample: at 0.02 seconds a frame the share is 0.2, so
        // a pointer going from 0 to 1000 units a second reads 200. From 0.1 seconds on the share
        // is 1.
        m_velocity += (raw - m_velocity) * std::min(1.0f, std::max(0.0f, deltaTime * 10));
    } else {
        m_velocity = raw;
    }
    m_lastCursorPos = *pointer;
}

void LerpingScrollRect::LateUpdate() {
    if (m_isDragging) {
        ScrollView::LateUpdate();
    } else if (m_primed) {
        m_primed = false;
        StartLerping(GetScrollIndex());
    } else {
        ReportChanges();
    }

    if (!content || content->ChildCount() == 0) return;
    const int closest = GetClosestItem();
    if (closest != m_closest) {
        m_closest = closest;
        m_onNewItemClosestToCenter.Raise(closest);
    }
    // GetScrollIndex zeroes m_velocity, so a fling that has been turned into an easing counts as
    // resting. A press that never becomes a drag has stopped the easing, and the check below
    // brings the content back to an item.
    const bool isResting = glm::dot(m_velocity, m_velocity) < 1e-10f;
    if (m_isDragging || !isResting || m_lerpRoutine.IsRunning() || m_closest < 0) return;
    const Vector2 offset = TargetFor(m_closest) - content->AnchoredPosition();
    if (glm::dot(offset, offset) > kArrivedSquared) StartLerping(m_closest);
}

int LerpingScrollRect::GetScrollIndex() {
    const Vector2 v = Tweaks().m_lerpScrollAltVelocity ? m_velocity : velocity;
    const float length = Length(v);
    // Rounds the horizontal share of the direction to -1, 0 or 1; a mostly vertical fling gives 0,
    // which moves no items.
    const int direction = length > 1e-5f ? RoundToInt(v.x / length) : 0;
    const float most = static_cast<float>(std::max(1, m_data->m_maxVelocity));
    const float ratio = std::min(std::abs(v.x), most) / most;
    m_velocity = {};

    const int count = content ? content->ChildCount() : 0;
    for (int i = 0; i < std::ssize(m_data->m_thresholds); ++i) {
        // Each threshold passed adds one item. With the defaults, -1500 units a second is a ratio
        // of 0.5, above 0.1 and 0.4 but not 0.7, so i is 2 and item 3 leads to 3 + 2 = 5, or to
        // the last child if there are fewer. A ratio within the first threshold goes to the
        // nearest item instead.
        if (ratio > m_data->m_thresholds[i]) continue;
        if (i == 0) break;
        return std::clamp(m_currentIndex - i * direction, 0, std::max(0, count - 1));
    }
    m_currentIndex = GetClosestItem();
    return m_currentIndex;
}

void LerpingScrollRect::StartLerping(int index) {
    m_lerpRoutine.Stop();
    // The carousel's own routines outlive its layer, which goes when another screen comes over it or it is left. A
    // hidden view has nothing to ease, and eases to its nearest item by itself once it is shown again.
    if (GetSceneObject()->ActiveInHierarchy()) m_lerpRoutine = StartRoutine(LerpToIndex(index));
}

void LerpingScrollRect::OnFocus(bool initial) {
    if (initial) return;
    StartLerping(m_currentIndex);
}

Vector2 LerpingScrollRect::TargetFor(int index) const {
    // An unusable index answers with the present position, so an easing to it ends without moving.
    if (!content || index < 0 || index >= content->ChildCount())
        return content ? content->AnchoredPosition() : Vector2();
    const auto element = content->GetChild(index).As<RectTransform>();
    if (!element) return content->AnchoredPosition();
    return DD_ScrollToElementBase::GetTargetScrollPos(*this, *element);
}

Routine LerpingScrollRect::LerpToIndex(int index) {
    StopMovement();
    float speed = 0;
    while (content) {
        const Vector2 target = TargetFor(index);
        const Vector2 offset = target - content->AnchoredPosition();
        if (glm::dot(offset, offset) <= kArrivedSquared) break;
        co_await EndOfFrame();
        if (!content) co_return;
        const Vector2 position = content->AnchoredPosition();
        const float x = SmoothDamp(position.x, TargetFor(index).x, speed, elasticity, Time::UnscaledDeltaTime());
        if (std::abs(speed) < kSlowestSpeed) speed = 0;
        content->SetAnchoredPosition({x, position.y});
    }
    co_await NextFrame();
    // Closes the last fraction of a unit, and sets the vertical position as well, which the loop
    // leaves alone.
    if (content) content->SetAnchoredPosition(TargetFor(index));
    m_lerpRoutine = {};
}

void LockedScrollRect::Describe(Type<LockedScrollRect>& type) { type.Base<ScrollView>(); }

void DragButton::Describe(Type<DragButton>& type) {
    type.Field("onSwipeLeft", &DragButton::onSwipeLeft)
        .Field("onSwipeRight", &DragButton::onSwipeRight)
        .Field("minSwipeDistance", &DragButton::minSwipeDistance);
}

void DragButton::OnBeginDrag(PointerEventData& event) {
    m_isDragging = true;
    m_dragStartPosition = event.position;
}

void DragButton::OnEndDrag(PointerEventData& event) {
    if (!std::exchange(m_isDragging, false)) return;
    const float dx = event.position.x - m_dragStartPosition.x;
    // With the default of 50, a drag of 40 raises nothing and one of exactly 50 counts; vertical
    // movement plays no part.
    if (std::abs(dx) < minSwipeDistance) return;
    if (dx > 0) {
        onSwipeLeft.Raise();
    } else {
        onSwipeRight.Raise();
    }
}

}  // namespace Brim
