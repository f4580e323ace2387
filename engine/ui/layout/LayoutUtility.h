#pragma once

#include "engine/core/Handle.h"

namespace Engine {

class ILayoutElement;
class RectTransform;

/// The room that something asks for along one axis.
struct LayoutSize {
    float min = 0;
    float preferred = 0;
    float flexible = 0;  ///< Its weight when spare room is shared out.
};

/// What the active layout elements of an object ask for together. Axis 0 is horizontal, 1 vertical.
namespace LayoutUtility {

using Property = float (ILayoutElement::*)() const;

/// The opinion of the highest priority, and among equals the largest. `source` receives the element that held it.
float GetLayoutProperty(const RectTransform& rect, Property property, float defaultValue,
                        Handle<ILayoutElement>* source = nullptr);

/// The preferred size is never below the minimum.
LayoutSize SizeOf(const RectTransform& rect, int axis);

bool IsIgnored(const RectTransform& rect);

}  // namespace LayoutUtility
}  // namespace Engine
