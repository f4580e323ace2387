#pragma once

#include "engine/core/Math.h"

namespace Engine {
class RectTransform;
class ScrollView;
}  // namespace Engine

/// Where a scroll view's content must be for one of its points to be in the middle of the view.
namespace KW::Frontend::ScrollTargets {

/// `point` is in the content's own space. The result keeps within the scrollable range.
Engine::Vector2 Centring(const Engine::ScrollView& scroll, Engine::Vector2 point);
/// The same, except that content which is smaller than the view stays where it is.
Engine::Vector2 CentringIfScrollable(const Engine::ScrollView& scroll, Engine::Vector2 point);
/// The middle of a child of the content, in the content's own space.
Engine::Vector2 CentreOf(const Engine::RectTransform& element);

/// Stops the view, moves its content and tells its listeners. Returns whether it moved noticeably.
bool JumpTo(Engine::ScrollView& scroll, Engine::Vector2 position);

}  // namespace KW::Frontend::ScrollTargets
