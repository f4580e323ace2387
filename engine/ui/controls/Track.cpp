/*
 * Converts a screen point into a share of the parent's rectangle along one axis, and shares back
 * into anchors on that axis.
 */
#include "engine/ui/controls/Track.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/events/EventData.h"

namespace Engine {

std::optional<float> PointerOnTrack(const RectTransform& part, int axis, const PointerEventData& event) {
    const Handle<RectTransform> track = part.ParentRect();
    const std::optional<Vector2> point = track->ScreenPointToLocal(event.position, event.PressCamera());
    const Rect area = track->GetRect();
    if (!point || area.Size()[axis] <= 0) return std::nullopt;
    // Not clamped: on a track from -100 to 100, 50 gives 0.75 and 120 gives 1.1.
    return (*point - area.Min())[axis] / area.Size()[axis];
}

void PlaceOnTrack(RectTransform& part, int axis, float from, float to) {
    Vector2 min = part.AnchorMin();
    Vector2 max = part.AnchorMax();
    min[axis] = from;
    max[axis] = to;
    part.SetAnchors(min, max);
}

}  // namespace Engine
