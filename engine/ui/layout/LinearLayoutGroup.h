#pragma once

#include "engine/ui/layout/LayoutGroup.h"

namespace Engine {

/// A row or a column. Children get their minimum size, then grow together towards their preferred size, and share what
/// is left by their flexible size.
class LinearLayoutGroup : public LayoutGroup {
public:
    static void Describe(Type<LinearLayoutGroup>& type);

    float Spacing() const { return m_spacing; }
    void SetSpacing(float spacing) { SetProperty(m_spacing, spacing); }

    /// Whether the group sizes its children; otherwise it only places them.
    bool ChildControlWidth() const { return m_controlSize[0]; }
    bool ChildControlHeight() const { return m_controlSize[1]; }
    void SetChildControlWidth(bool control) { SetProperty(m_controlSize[0], control); }
    void SetChildControlHeight(bool control) { SetProperty(m_controlSize[1], control); }

    /// Whether every child counts as flexible.
    bool ChildForceExpandWidth() const { return m_forceExpand[0]; }
    bool ChildForceExpandHeight() const { return m_forceExpand[1]; }
    void SetChildForceExpandWidth(bool expand) { SetProperty(m_forceExpand[0], expand); }
    void SetChildForceExpandHeight(bool expand) { SetProperty(m_forceExpand[1], expand); }

    /// Whether a child's scale counts towards the room that it takes.
    bool ChildScaleWidth() const { return m_useScale[0]; }
    bool ChildScaleHeight() const { return m_useScale[1]; }
    void SetChildScaleWidth(bool useScale) { SetProperty(m_useScale[0], useScale); }
    void SetChildScaleHeight(bool useScale) { SetProperty(m_useScale[1], useScale); }

    /// Whether children fill the group across its direction, except those whose layout element is not flexible there.
    bool ChildStretch() const { return m_childStretch; }
    void SetChildStretch(bool stretch) { SetProperty(m_childStretch, stretch); }
    /// Whether the group lays its children out across its direction while its canvas is taller than wide: a row of
    /// panels becomes a column of them on a phone held upright, and a column a row.
    bool TurnsUpright() const { return m_turnsUpright; }
    void SetTurnsUpright(bool turns) { SetProperty(m_turnsUpright, turns); }
    /// Whether flexible children make the group flexible in its own parent.
    bool InheritFlexible() const { return m_inheritFlexible; }
    void SetInheritFlexible(bool inherit) { SetProperty(m_inheritFlexible, inherit); }

    float FlexibleWidth() const override { return m_inheritFlexible ? LayoutGroup::FlexibleWidth() : 0; }
    float FlexibleHeight() const override { return m_inheritFlexible ? LayoutGroup::FlexibleHeight() : 0; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    /// With `reversed`, the last child stands first.
    explicit LinearLayoutGroup(int mainAxis, bool reversed = false) : m_mainAxis(mainAxis), m_reversed(reversed) {}

    std::array<bool, 2> m_controlSize{true, true};
    std::array<bool, 2> m_forceExpand{false, false};

private:
    LayoutSize ChildSize(const RectTransform& child, int axis) const;
    /// The most that the child may take along an axis: its layout element's maximum, or no limit.
    static float MaxSize(const RectTransform& child, int axis);
    float ChildScale(const RectTransform& child, int axis) const;
    bool Stretches(const RectTransform& child, int axis) const;
    void Measure(int axis);
    void Place(int axis);
    void PlaceAlong(int axis);
    void PlaceAcross(int axis);
    void PlaceInCell(RectTransform& child, int axis, float position, float cellSize) const;
    /// The axis that children follow now: the group's own, or the other one while it is turned upright.
    int MainAxis() const;

    int m_mainAxis;
    bool m_reversed;
    float m_spacing = 0;
    bool m_childStretch = false;
    bool m_inheritFlexible = true;
    bool m_turnsUpright = false;
    std::array<bool, 2> m_useScale{false, false};
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

}  // namespace Engine
