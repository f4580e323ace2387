#pragma once

#include <array>
#include <vector>

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/layout/LayoutComponent.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine {

/// The base of components that lay out their children. Axis 0 is horizontal and 1 vertical; positions along an axis
/// run from the group's left or top edge.
class LayoutGroup : public LayoutComponent, public ILayoutElement, public ILayoutGroup {
public:
    static void Describe(Type<LayoutGroup>& type);

    /// Left, top, right, bottom.
    Vector4 Padding() const { return m_padding; }
    void SetPadding(Vector4 padding) { SetProperty(m_padding, padding); }
    eTextAnchor ChildAlignment() const { return m_childAlignment; }
    void SetChildAlignment(eTextAnchor alignment) { SetProperty(m_childAlignment, alignment); }

    /// Gathers the layout children; an override calls it first.
    void CalculateLayoutInputHorizontal() override;

    float MinWidth() const override { return m_totals[0].min; }
    float PreferredWidth() const override { return m_totals[0].preferred; }
    float FlexibleWidth() const override { return m_totals[0].flexible; }
    float MinHeight() const override { return m_totals[1].min; }
    float PreferredHeight() const override { return m_totals[1].preferred; }
    float FlexibleHeight() const override { return m_totals[1].flexible; }

protected:
    void OnTransformChildrenChanged() override;

    /// The active child rectangles that do not ignore layout.
    const std::vector<Handle<RectTransform>>& LayoutChildren() const { return m_children; }

    const LayoutSize& TotalSize(int axis) const { return m_totals[axis]; }
    void SetTotalSize(int axis, const LayoutSize& size) { m_totals[axis] = size; }

    float OwnSize(int axis) const;
    /// Both sides together.
    float PaddingAlong(int axis) const { return m_padding[axis] + m_padding[axis + 2]; }
    /// 0 for the start, 0.5 for the middle, 1 for the end.
    float AlignmentAlong(int axis) const { return AlignmentOf(m_childAlignment)[axis]; }
    /// Where content of this size begins, given the padding and the alignment.
    float StartOffset(int axis, float contentSize) const;

    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size, float scale = 1);

private:
    Vector4 m_padding{0};
    eTextAnchor m_childAlignment = eTextAnchor::UpperLeft;
    std::vector<Handle<RectTransform>> m_children;
    std::array<LayoutSize, 2> m_totals;
};

}  // namespace Engine
