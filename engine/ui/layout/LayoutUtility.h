#pragma once

#include <type_traits>

#include "engine/core/Cast.h"
#include "engine/scene/Component.h"

namespace Engine {

class ILayoutController;
class ILayoutElement;
class ILayoutGroup;
class ILayoutIgnorer;
class ILayoutSelfController;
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

namespace Detail {

/// The place of each interface that the layouts look for among an object's layout components.
template <class Interface>
inline constexpr int kKindOf = -1;
template <>
inline constexpr int kKindOf<ILayoutElement> = 0;
template <>
inline constexpr int kKindOf<ILayoutController> = 1;
template <>
inline constexpr int kKindOf<ILayoutSelfController> = 2;
template <>
inline constexpr int kKindOf<ILayoutGroup> = 3;
template <>
inline constexpr int kKindOf<ILayoutIgnorer> = 4;

void ListLayoutComponents(const SceneObject& object, SceneObject::ComponentMemo& memo);

/// Layouts ask the same objects again and again, so what each object holds is found once and kept until its
/// components change.
inline const SceneObject::ComponentMemo& LayoutComponentsOf(const SceneObject& object) {
    SceneObject::ComponentMemo& memo = object.Memo();
    if (!memo.areKindsListed) ListLayoutComponents(object, memo);
    return memo;
}

}  // namespace Detail

/// Visits the enabled components of an active object that implement an interface, in the order of the components,
/// whether or not OnEnable has reached them yet. Returns whether there were any. The visitor must not add or remove
/// components.
template <class Interface, class Visitor>
bool ForEachActive(const Component& onObject, Visitor visit) {
    using Kind = std::remove_const_t<Interface>;
    constexpr int kind = Detail::kKindOf<Kind>;
    static_assert(kind >= 0, "the layouts keep only their own interfaces");
    const SceneObject& object = *onObject.GetSceneObject();
    if (!object.ActiveInHierarchy()) return false;
    const SceneObject::ComponentMemo& memo = Detail::LayoutComponentsOf(object);
    bool any = false;
    // Read through the memo at each step, so that a visitor that breaks the rule ends the visit rather than a read of
    // freed memory.
    for (std::size_t i = kind == 0 ? 0 : memo.kindEnds[kind - 1]; i < memo.kindEnds[kind] && i < memo.ofKinds.size();
         ++i) {
        const SceneObject::ComponentMemo::OfKind& found = memo.ofKinds[i];
        if (!found.component->IsEnabled()) continue;
        visit(*static_cast<Kind*>(found.as));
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
