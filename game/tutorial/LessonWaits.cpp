/*
 * Turns the tutorial manager's state into waits that a lesson can suspend on, and scrolls a
 * highlight's target into sight. The waits poll the manager and hold no state beyond the screen
 * name they were given. ScrollIntoView measures the target in the viewport's space and moves the
 * content by what ShiftInto returns for each axis.
 */
#include "game/tutorial/LessonWaits.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"

namespace Brim::LessonWaits {

// The name is moved into the condition, as the wait goes on after this function has returned.
Engine::Wait Arrived(std::string screenName) {
    return Engine::WaitUntil(
        [name = std::move(screenName)] { return !TutorialManager::IsWaitingForTransitionTo(name); });
}

Engine::Wait Gone(std::string screenName) {
    return Engine::WaitUntil(
        [name = std::move(screenName)] { return !TutorialManager::IsWaitingForTransitionFrom(name); });
}

Engine::Wait Overlay() {
    return Engine::WaitUntil([] { return !TutorialManager::IsTutorialScreenActive(); });
}

namespace {

/// The shift along one axis that brings [low, high] inside [viewLow, viewHigh], its start first when it is larger.
float ShiftInto(float low, float high, float viewLow, float viewHigh) {
    // In a view of 0 to 100, an item at -20 to 30 moves by 20, one at 80 to 130 by -30. One at 20
    // to 150 does not fit and moves by -20, so its start shows.
    if (low < viewLow) return viewLow - low;
    if (high > viewHigh) return std::max(viewHigh - high, viewLow - low);
    return 0;
}

}  // namespace

void ScrollIntoView(const std::string& root, const std::string& targetName) {
    const auto target = TutorialManager::Instance()->GetTutorialMaskTarget(root, targetName, true);
    if (!target) return;
    const auto scroll = target->GetComponentInParent<Engine::ScrollView>();
    const auto rect = target->GetComponent<Engine::RectTransform>();
    if (!scroll || !scroll->IsActive() || !rect) return;
    const Engine::RectTransform& view = scroll->ViewRect();
    Engine::Vector2 low{std::numeric_limits<float>::max()}, high{std::numeric_limits<float>::lowest()};
    for (const Engine::Vector3& corner : rect->WorldCorners()) {
        const Engine::Vector2 point = view.InverseTransformPoint(corner);
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    const Engine::Rect bounds = view.GetRect();
    // An axis that does not scroll keeps a shift of 0.
    Engine::Vector2 shift{0};
    for (int axis : {0, 1})
        if (axis == 0 ? scroll->horizontal : scroll->vertical)
            shift[axis] = ShiftInto(low[axis], high[axis], bounds.Min()[axis], bounds.Max()[axis]);
    // Ends a scroll still under way, which could carry the content off again.
    scroll->StopMovement();
    scroll->content->SetAnchoredPosition(scroll->content->AnchoredPosition() + shift);
}

}  // namespace Brim::LessonWaits
