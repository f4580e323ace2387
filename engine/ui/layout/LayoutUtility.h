#pragma once

#include "engine/core/Cast.h"
#include "engine/scene/Component.h"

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

/// Visits the enabled components of an active object that implement an interface, whether or not OnEnable has reached
/// them yet. Returns whether there were any. The visitor must not add or remove components.
template <class Interface, class Visitor>
bool ForEachActive(const Component& onObject, Visitor visit) {
    const SceneObject& object = *onObject.GetSceneObject();
    if (!object.ActiveInHierarchy()) return false;
    bool any = false;
    for (const Ref<Component>& component : object.Components()) {
        auto* match = component.Get()->IsEnabled() ? CachedCast<Interface>(component.Get()) : nullptr;
        if (!match) continue;
        visit(*match);
        any = true;
    }
    return any;
}

template <class Interface>
bool HasActive(const Component& onObject) {
    return ForEachActive<Interface>(onObject, [](Interface&) {});
}

}  // namespace LayoutUtility
}  // namespace Engine
