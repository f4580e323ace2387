/*
 * Works out what an object asks of its layout from a memo that lists its components by interface.
 * The memo is filled once, in runs that lie one after another, and the queries walk the run they
 * need through ForEachActive. A Verdict then settles competing opinions, one for each size.
 */
#include "engine/ui/layout/LayoutUtility.h"

#include <limits>

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutInterfaces.h"

namespace Engine::LayoutUtility {
namespace {

/// The opinion on one size that has won so far.
struct Verdict {
    // A negative size is no opinion and loses at any priority. If 50 and 80 come at priority 1, 80
    // holds; 30 at priority 2 then replaces it, and -1 at priority 3 changes nothing.
    bool Consider(const ILayoutElement& element, Property property) {
        const int candidatePriority = element.LayoutPriority();
        if (candidatePriority < priority) return false;
        const float candidate = (element.*property)();
        if (candidate < 0 || (candidatePriority == priority && candidate <= value)) return false;
        value = candidate;
        priority = candidatePriority;
        return true;
    }

    float value = 0;
    int priority = std::numeric_limits<int>::min();
};

// Only the end of each run is stored, and a run starts where the previous kind ended. The kinds
// must therefore be listed in the order of their kKindOf numbers.
template <class Kind>
void ListKind(const SceneObject& object, SceneObject::ComponentMemo& memo) {
    for (const Ref<Component>& owned : object.Components())
        if (Kind* as = CachedCast<Kind>(owned.Get())) memo.ofKinds.push_back({owned.Get(), as});
    memo.kindEnds[Detail::kKindOf<Kind>] = static_cast<std::uint32_t>(memo.ofKinds.size());
}

}  // namespace

namespace Detail {

void ListLayoutComponents(const SceneObject& object, SceneObject::ComponentMemo& memo) {
    // A component appears once for each interface that it implements, so a group stands among both
    // the controllers and the groups.
    memo.ofKinds.clear();
    ListKind<ILayoutElement>(object, memo);
    ListKind<ILayoutController>(object, memo);
    ListKind<ILayoutSelfController>(object, memo);
    ListKind<ILayoutGroup>(object, memo);
    ListKind<ILayoutIgnorer>(object, memo);
    memo.areKindsListed = true;
}

}  // namespace Detail

float GetLayoutProperty(const RectTransform& rect, Property property, float defaultValue,
                        Handle<ILayoutElement>* source) {
    if (source) *source = nullptr;
    // The default starts at the lowest possible priority, so that even a smaller opinion can
    // replace it.
    Verdict verdict{defaultValue};
    ForEachActive<ILayoutElement>(rect, [&](ILayoutElement& element) {
        if (verdict.Consider(element, property) && source) *source = &element;
    });
    return verdict.value;
}

LayoutSize SizeOf(const RectTransform& rect, int axis) {
    Verdict min, preferred, flexible;
    ForEachActive<ILayoutElement>(rect, [&](const ILayoutElement& element) {
        min.Consider(element, axis == 0 ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight);
        preferred.Consider(element, axis == 0 ? &ILayoutElement::PreferredWidth : &ILayoutElement::PreferredHeight);
        flexible.Consider(element, axis == 0 ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight);
    });
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

bool IsIgnored(const RectTransform& rect) {
    bool ignored = false;
    ForEachActive<ILayoutIgnorer>(rect, [&](const ILayoutIgnorer& ignorer) { ignored |= ignorer.IgnoreLayout(); });
    return ignored;
}

}  // namespace Engine::LayoutUtility
