#pragma once

#include "engine/ui/layout/LayoutGroup.h"

namespace Engine {

/// Equal cells, filled from the top left.
class GridLayoutGroup : public LayoutGroup {
public:
    /// Horizontal fills a row before the next, Vertical a column.
    ENGINE_ENUM(eAxis, Horizontal, Vertical);
    /// Flexible takes as many cells to a line as there is room for.
    ENGINE_ENUM(eConstraint, Flexible, FixedColumnCount, FixedRowCount);

    static void Describe(Type<GridLayoutGroup>& type);

    Vector2 CellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size) { SetProperty(m_cellSize, size); }
    Vector2 Spacing() const { return m_spacing; }
    void SetSpacing(Vector2 spacing) { SetProperty(m_spacing, spacing); }
    eAxis StartAxis() const { return m_startAxis; }
    void SetStartAxis(eAxis axis) { SetProperty(m_startAxis, axis); }
    eConstraint Constraint() const { return m_constraint; }
    void SetConstraint(eConstraint constraint) { SetProperty(m_constraint, constraint); }
    int ConstraintCount() const { return m_constraintCount; }
    void SetConstraintCount(int count) { SetProperty(m_constraintCount, std::max(count, 1)); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    /// Columns and rows.
    glm::ivec2 CellCounts() const;
    float Extent(int axis, int cells) const;
    void Measure(int axis);
    void Place(int axis);

    Vector2 m_cellSize{100};
    Vector2 m_spacing{0};
    eAxis m_startAxis = eAxis::Horizontal;
    eConstraint m_constraint = eConstraint::Flexible;
    int m_constraintCount = 2;
};

}  // namespace Engine
