/*
 * Collects the children that take part in layout and supplies the placing arithmetic that derived
 * groups share.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void LayoutGroup::Describe(Type<LayoutGroup>& type) {
    type.Property("m_padding", &LayoutGroup::Padding, &LayoutGroup::SetPadding)
        .Property("m_childAlignment", &LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list is rebuilt only here, so the later passes work on the children found by the
    // horizontal input pass.
    m_children.clear();
    for (const Handle<Transform>& child : GetTransform()->Children()) {
        if (!child->GetSceneObject()->ActiveInHierarchy()) continue;
        Handle<RectTransform> rect = child.As<RectTransform>();
        if (rect && !LayoutUtility::IsIgnored(*rect)) m_children.push_back(std::move(rect));
    }
}

void LayoutGroup::OnTransformChildrenChanged() { SetDirty(); }

float LayoutGroup::OwnSize(int axis) const { return GetRectTransform().GetRect().Size()[axis]; }

float LayoutGroup::StartOffset(int axis, float contentSize) const {
    // With a size of 200, padding of 10 on both sides, content of 100 and middle alignment, this
    // is 10 + 80 * 0.5 = 50.
    return m_padding[axis] + (OwnSize(axis) - PaddingAlong(axis) - contentSize) * AlignmentAlong(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size, float scale) {
    constexpr Vector2 topLeft(0, 1);
    // With both anchors at one point, the size delta set below is the child's size itself.
    child.SetAnchors(topLeft, topLeft);

    Vector2 sizeDelta = child.SizeDelta();
    sizeDelta[axis] = size;
    child.SetSizeDelta(sizeDelta);

    Vector2 anchored = child.AnchoredPosition();
    const float pivot = child.Pivot()[axis];
    // Positions run down from the top but y runs up, hence the minus signs: position 20, size 50
    // and pivot 0.5 give 45 across and -45 down.
    anchored[axis] = axis == 0 ? position + size * scale * pivot : -position - size * scale * (1 - pivot);
    child.SetAnchoredPosition(anchored);
}

}  // namespace Engine
