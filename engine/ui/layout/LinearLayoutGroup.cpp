/*
 * Lays children out in a row or a column, with one code path for both axes. Measure adds up the
 * children's sizes along the main axis, takes the largest across it, and stores the totals for the
 * parent. Place later reads the stored total back to divide the group's actual size, so an axis
 * has to be measured before it is placed. Both passes take a child's limits from ChildSize and
 * MaxSize, and both placing paths end in PlaceInCell, which writes the rectangle.
 */
#include "engine/ui/layout/LinearLayoutGroup.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Cast.h"
#include "engine/core/Type.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine {

ENGINE_REGISTER(HorizontalLayoutGroup);
ENGINE_REGISTER(VerticalLayoutGroup);

void LinearLayoutGroup::Describe(Type<LinearLayoutGroup>& type) {
    using Group = LinearLayoutGroup;
    type.Base<LayoutGroup>()
        .Property("m_spacing", &Group::Spacing, &Group::SetSpacing)
        .Property("m_childControlWidth", &Group::ChildControlWidth, &Group::SetChildControlWidth)
        .Property("m_childControlHeight", &Group::ChildControlHeight, &Group::SetChildControlHeight)
        .Property("m_childForceExpandWidth", &Group::ChildForceExpandWidth, &Group::SetChildForceExpandWidth)
        .Property("m_childForceExpandHeight", &Group::ChildForceExpandHeight, &Group::SetChildForceExpandHeight)
        .Property("m_childScaleWidth", &Group::ChildScaleWidth, &Group::SetChildScaleWidth)
        .Property("m_childScaleHeight", &Group::ChildScaleHeight, &Group::SetChildScaleHeight)
        .Property("m_childStretch", &Group::ChildStretch, &Group::SetChildStretch)
        .Property("m_inheritFlexible", &Group::InheritFlexible, &Group::SetInheritFlexible)
        .Property("m_turnsUpright", &Group::TurnsUpright, &Group::SetTurnsUpright);
}

// The axes are 0 and 1, so subtracting from 1 swaps them. The canvas is asked on each call, so
// measuring and placing agree only while its orientation holds.
int LinearLayoutGroup::MainAxis() const {
    if (!m_turnsUpright) return m_mainAxis;
    const Handle<Canvas> canvas = GetComponentInParent<Canvas>();
    return canvas && canvas->IsUpright() ? 1 - m_mainAxis : m_mainAxis;
}

void LinearLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    Measure(0);
}

void LinearLayoutGroup::CalculateLayoutInputVertical() { Measure(1); }

void LinearLayoutGroup::SetLayoutHorizontal() { Place(0); }

void LinearLayoutGroup::SetLayoutVertical() { Place(1); }

LayoutSize LinearLayoutGroup::ChildSize(const RectTransform& child, int axis) const {
    const float ownSize = child.SizeDelta()[axis];
    // A child that the group does not size reports its current size as both minimum and preferred,
    // so it takes part in the sums but does not shrink or grow.
    LayoutSize size = m_controlSize[axis] ? LayoutUtility::SizeOf(child, axis) : LayoutSize{ownSize, ownSize, 0};
    if (m_forceExpand[axis]) size.flexible = std::max(size.flexible, 1.0f);
    const float most = MaxSize(child, axis);
    // The maximum is applied last and so beats the minimum: a minimum of 100 with a maximum of 80
    // gives 80. The flexible weight is not a length and stays uncapped.
    size.min = std::min(size.min, most);
    size.preferred = std::min(size.preferred, most);
    return size;
}

float LinearLayoutGroup::MaxSize(const RectTransform& child, int axis) {
    // A layout element is the only kind that can ignore the layout, so the first of those that the layouts keep for
    // the object is its first layout element, found without a search through its components.
    using namespace LayoutUtility::Detail;
    const SceneObject::ComponentMemo& memo = LayoutComponentsOf(*child.GetSceneObject());
    const std::uint32_t first = memo.kindEnds[kKindOf<ILayoutIgnorer> - 1];
    const LayoutElement* element = first < memo.kindEnds[kKindOf<ILayoutIgnorer>]
                                       ? CachedCast<LayoutElement>(memo.ofKinds[first].component)
                                       : nullptr;
    const float most = !element ? -1 : axis == 0 ? element->MaxWidth() : element->MaxHeight();
    // A negative maximum means that none was set; infinity then lets callers use std::min without
    // a special case.
    return most < 0 ? std::numeric_limits<float>::infinity() : most;
}

float LinearLayoutGroup::ChildScale(const RectTransform& child, int axis) const {
    return m_useScale[axis] ? child.LocalScale()[axis] : 1;
}

bool LinearLayoutGroup::Stretches(const RectTransform& child, int axis) const {
    if (!m_childStretch) return false;
    const Handle<LayoutElement> element = child.GetComponent<LayoutElement>();
    // Only a flexible size of exactly 0 opts out. A negative one, which elsewhere counts as no
    // opinion, still lets the child stretch.
    return !element || (axis == 0 ? element->FlexibleWidth() : element->FlexibleHeight()) != 0;
}

// With preferred widths of 100 and 50, a spacing of 10 and a padding of 20 in all, a row asks for
// 150 + 10 + 20 = 180. A column of the same children asks for a width of 100 + 20 = 120.
void LinearLayoutGroup::Measure(int axis) {
    const int mainAxis = MainAxis();
    const auto combine = [along = axis == mainAxis](float& total, float size) {
        total = along ? total + size : std::max(total, size);
    };
    LayoutSize total;
    for (const Handle<RectTransform>& child : LayoutChildren()) {
        const LayoutSize size = ChildSize(*child, axis);
        const float scale = ChildScale(*child, axis);
        combine(total.min, size.min * scale);
        combine(total.preferred, size.preferred * scale);
        combine(total.flexible, size.flexible * scale);
    }

    float extra = PaddingAlong(axis);
    // The count is unsigned, so without the check for an empty group, subtracting 1 would wrap
    // around to a huge number.
    if (axis == mainAxis && !LayoutChildren().empty()) extra += m_spacing * (LayoutChildren().size() - 1);
    SetTotalSize(axis, {total.min + extra, std::max(total.min, total.preferred) + extra, total.flexible});
}

void LinearLayoutGroup::Place(int axis) { axis == MainAxis() ? PlaceAlong(axis) : PlaceAcross(axis); }

void LinearLayoutGroup::PlaceAlong(int axis) {
    const LayoutSize total = TotalSize(axis);
    // How far all children have grown from minimum to preferred: with totals of 100 and 200 and an
    // actual size of 150, each stands halfway. Equal totals leave no range to divide by.
    const float growth = total.min == total.preferred ? 0 : InverseLerp(total.min, total.preferred, OwnSize(axis));
    const auto& children = LayoutChildren();
    const auto childAt = [&](std::size_t i) -> RectTransform& {
        return *children[m_reversed ? children.size() - 1 - i : i];
    };

    // The surplus goes by flexibility; a child that reaches its maximum keeps to it, and the others share the rest.
    std::vector<float> cells(children.size());
    std::vector<bool> full(children.size(), false);
    float surplus = OwnSize(axis) - total.preferred;
    float flexible = total.flexible;
    // Each pass shares the surplus among the children not yet full, and another follows whenever
    // one has hit its maximum. Take a surplus of 300, two children of weight 1 and base 0, and a
    // maximum of 100 on the first. The first pass offers 150 each and caps the first, leaving 200
    // and a weight of 1, so the second pass gives the other child 200. Each repeat fills at least
    // one more child, so the loop ends.
    for (bool capped = true; capped;) {
        capped = false;
        const float flexUnit = surplus > 0 && flexible > 0 ? surplus / flexible : 0;
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (full[i]) continue;
            const LayoutSize size = ChildSize(childAt(i), axis);
            const float most = MaxSize(childAt(i), axis);
            const float base = Lerp(size.min, size.preferred, growth);
            cells[i] = base + size.flexible * flexUnit;
            if (cells[i] <= most || size.flexible <= 0) continue;
            cells[i] = most;
            full[i] = capped = true;
            // Surplus and weight are counted in the group's own space, where a child takes up its
            // size times its scale, as in Measure.
            surplus -= (most - base) * ChildScale(childAt(i), axis);
            flexible -= size.flexible * ChildScale(childAt(i), axis);
        }
    }

    float content = children.empty() ? 0 : m_spacing * (children.size() - 1);
    for (std::size_t i = 0; i < children.size(); ++i) content += cells[i] * ChildScale(childAt(i), axis);
    // Alignment matters only when room is left over. Content that fills or overflows the group
    // starts at the padding, so that any excess runs out at the far end.
    const bool aligned = content < OwnSize(axis) - PaddingAlong(axis);
    float position = aligned ? StartOffset(axis, content) : Padding()[axis];
    for (std::size_t i = 0; i < children.size(); ++i) {
        PlaceInCell(childAt(i), axis, position, cells[i]);
        position += cells[i] * ChildScale(childAt(i), axis) + m_spacing;
    }
}

void LinearLayoutGroup::PlaceAcross(int axis) {
    const float room = OwnSize(axis) - PaddingAlong(axis);
    for (const Handle<RectTransform>& child : LayoutChildren()) {
        const LayoutSize size = ChildSize(*child, axis);
        const bool grows = size.flexible > 0 || Stretches(*child, axis);
        // With a room of 200, a child that prefers 80 gets 80, or 200 if it grows. A minimum above
        // the room can push a growing child into the padding, up to the group's full size, while
        // its maximum has the last word.
        const float cellSize =
            std::min(Clamp(room, size.min, grows ? OwnSize(axis) : size.preferred), MaxSize(*child, axis));
        PlaceInCell(*child, axis, StartOffset(axis, cellSize * ChildScale(*child, axis)), cellSize);
    }
}

void LinearLayoutGroup::PlaceInCell(RectTransform& child, int axis, float position, float cellSize) const {
    // A child that keeps its own size is aligned inside its cell: a size of 60 in a cell of 100,
    // centred at 0.5, is moved by 20.
    const float size = m_controlSize[axis] ? cellSize : child.SizeDelta()[axis];
    SetChildAlongAxis(child, axis, position + (cellSize - size) * AlignmentAlong(axis), size, ChildScale(child, axis));
}

}  // namespace Engine
