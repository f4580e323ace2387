/*
 * Computes content positions from the view's size, the content's pivot and the scrollable range,
 * and applies them in JumpTo, which does no clamping of its own.
 */
#include "framework/frontend/scrolling/ScrollTargets.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"

namespace KW::Frontend::ScrollTargets {

using namespace Engine;

namespace {

bool Scrolls(const ScrollView& scroll, int axis) { return axis == 0 ? scroll.horizontal : scroll.vertical; }

Vector2 OwnSize(const ScrollView& scroll) { return scroll.GetComponent<RectTransform>()->GetRect().Size(); }

}  // namespace

// The sum fits content that is anchored at its pivot. With pivot 0, a view of 400 and content of
// 1000, the position stays within -600 to 0: point 500 gives 200 - 500 = -300, and point 100 gives
// 100, which is clamped to 0.
Vector2 Centring(const ScrollView& scroll, Vector2 point) {
    const RectTransform& content = *scroll.content;
    const Vector2 pivot = content.Pivot();
    const Vector2 range = content.GetRect().Size() - scroll.ViewRect().GetRect().Size();
    const Vector2 centring = OwnSize(scroll) * (0.5f - pivot) - point;
    Vector2 position = content.AnchoredPosition();
    for (const int axis : {0, 1}) {
        // An axis that does not scroll keeps its present position.
        if (!Scrolls(scroll, axis)) continue;
        position[axis] = Clamp(centring[axis], (pivot[axis] - 1) * range[axis], pivot[axis] * range[axis]);
    }
    return position;
}

// One scrolling axis with too little content is enough to hold both axes in place.
Vector2 CentringIfScrollable(const ScrollView& scroll, Vector2 point) {
    for (const int axis : {0, 1}) {
        if (Scrolls(scroll, axis) && OwnSize(scroll)[axis] > scroll.content->GetRect().Size()[axis]) {
            return scroll.content->AnchoredPosition();
        }
    }
    return Centring(scroll, point);
}

// The local position is that of the pivot, and the rectangle's centre is measured from there. This
// leaves out the element's own scale and rotation.
Vector2 CentreOf(const RectTransform& element) { return Vector2(element.LocalPosition()) + element.GetRect().Center(); }

bool JumpTo(ScrollView& scroll, Vector2 position) {
    // Squared, so a move of up to about 0.22 units does not count. Listeners are told even then.
    constexpr float NoticeableSqrDistance = 0.05f;
    scroll.StopMovement();
    const Vector2 before = scroll.content->AnchoredPosition();
    scroll.content->SetAnchoredPosition(position);
    scroll.onValueChanged.Raise(scroll.NormalizedPosition());
    return SqrLength(position - before) > NoticeableSqrDistance;
}

}  // namespace KW::Frontend::ScrollTargets
