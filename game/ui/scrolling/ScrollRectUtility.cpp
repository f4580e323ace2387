/*
 * Centres a chosen element in a scroll view, either in one jump or by a routine that moves the
 * content a little each frame. Both ways take their goal from the position functions of
 * DD_ScrollToElementBase, and both first stop a glide still under way, so one movement at a time
 * drives the content.
 */
#include "game/ui/scrolling/ScrollRectUtility.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/frontend/scrolling/ScrollTargets.h"
#include "game/ui/scrolling/DD_ScrollToElementBase.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(ScrollRectUtility);

void ScrollRectUtility::Describe(Type<ScrollRectUtility>& type) {
    type.Field("m_scrollRect", &ScrollRectUtility::m_scrollRect)
        .Field("m_animationCurve", &ScrollRectUtility::m_animationCurve)
        .Field("m_speed", &ScrollRectUtility::m_speed)
        .Field("m_maxScrollTime", &ScrollRectUtility::m_maxScrollTime);
}

void ScrollRectUtility::Awake() {
    if (!m_scrollRect) m_scrollRect = GetComponent<ScrollView>();
}

void ScrollRectUtility::SnapToElement(const Handle<SceneObject>& target) {
    // A glide left running would pull the content away again on its next frame.
    m_scrollRoutine.Stop();
    ScrollTargets::JumpTo(*m_scrollRect, GoalFor(*target));
}

void ScrollRectUtility::ScrollToElement(const Handle<SceneObject>& target) {
    m_scrollRoutine.Stop();
    m_scrollRoutine = StartRoutine(Glide(target));
}

Vector2 ScrollRectUtility::GoalFor(const SceneObject& target) const {
    return DD_ScrollToElementBase::GetTargetScrollPos(*m_scrollRect, *target.GetComponent<RectTransform>());
}

Routine ScrollRectUtility::Glide(Handle<SceneObject> target) {
    co_await EndOfFrame();
    // Clears leftover velocity, which would otherwise end the loop below before its first step.
    m_scrollRect->StopMovement();
    while (FEScreenManager::Instance()->IsTransitioning()) co_await NextFrame();

    constexpr float ShortestTime = 0.1f;
    constexpr float LowestSpeed = 0.1f;
    // Start and goal are read only after the waits, so they reflect the layout as it is when the
    // glide begins.
    const Vector2 start = m_scrollRect->content->AnchoredPosition();
    const Vector2 goal = GoalFor(*target);
    // Only horizontal distance counts. At a speed of 1500, 3000 units take 2 seconds, 9000 would
    // take 6 and are capped at m_maxScrollTime, 3 by default, and 30 would take 0.02 and are
    // raised to 0.1. LowestSpeed keeps the divisor above zero.
    const float travelTime = std::abs(goal.x - start.x) / std::max(m_speed, LowestSpeed);
    const float duration = std::max(ShortestTime, std::min(m_maxScrollTime, travelTime));
    // Here t runs in curve time, so the glide lasts `duration` only for a curve that ends at 1.
    // Any velocity, as from a drag, ends it early.
    for (float t = 0; t < m_animationCurve.EndTime() && Normalized(m_scrollRect->velocity) == Vector2(0);) {
        t += Time::DeltaTime() / duration;
        ScrollTargets::JumpTo(*m_scrollRect, LerpUnclamped(start, goal, m_animationCurve.Evaluate(t)));
        co_await NextFrame();
    }
}

}  // namespace Brim
