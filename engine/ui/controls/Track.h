#pragma once

#include <optional>

namespace Engine {

class RectTransform;
struct PointerEventData;

// For the parts of sliders and scrollbars, whose parent is the track that they move along.

/// Where the pointer is along the track: 0 at its left or bottom end and 1 at the other.
std::optional<float> PointerOnTrack(const RectTransform& part, int axis, const PointerEventData& event);

/// Anchors the part between two shares of the track.
void PlaceOnTrack(RectTransform& part, int axis, float from, float to);

}  // namespace Engine
