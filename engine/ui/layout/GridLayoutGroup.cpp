/*
 * Arranges the layout children in equal cells. The two input passes report the sizes the grid asks
 * for through Measure, and the two set passes position the children through Place. Both rest on
 * CellCounts, which in Flexible mode reads the group's current size, so its answer can change
 * between passes.
 */
#include "engine/ui/layout/GridLayoutGroup.h"

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ENGINE_REGISTER(GridLayoutGroup);

void GridLayoutGroup::Describe(Type<GridLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Property("m_cellSize", &GridLayoutGroup::CellSize, &GridLayoutGroup::SetCellSize)
        .Property("m_spacing", &GridLayoutGroup::Spacing, &GridLayoutGroup::SetSpacing)
        .Property("m_startAxis", &GridLayoutGroup::StartAxis, &GridLayoutGroup::SetStartAxis)
        .Property("m_constraint", &GridLayoutGroup::Constraint, &GridLayoutGroup::SetConstraint)
        .Property("m_constraintCount", &GridLayoutGroup::ConstraintCount, &GridLayoutGroup::SetConstraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    // Gathers the children that Measure counts, so it has to run first.
    LayoutGroup::CalculateLayoutInputHorizontal();
    Measure(0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() { Measure(1); }

void GridLayoutGroup::SetLayoutHorizontal() { Place(0); }

void GridLayoutGroup::SetLayoutVertical() {
    // The number of columns can depend on the height, which is only now known.
    Place(0);
    Place(1);
}

glm::ivec2 GridLayoutGroup::CellCounts() const {
    const int children = static_cast<int>(LayoutChildren().size());
    if (children == 0) return {0, 0};

    int limitedAxis = m_constraint == eConstraint::FixedColumnCount ? 0 : 1;
    int limit = m_constraintCount;
    if (m_constraint == eConstraint::Flexible) {
        constexpr float tolerance = 0.001f;
        limitedAxis = static_cast<int>(m_startAxis);
        // One spacing is added because n cells have only n - 1 gaps. Without padding, 320 of room
        // with cells of 100 and gaps of 10 gives 330 / 110 = 3; the tolerance keeps a rounding
        // error from making that 2.
        const float room = OwnSize(limitedAxis) - PaddingAlong(limitedAxis) + m_spacing[limitedAxis] + tolerance;
        limit = FloorToInt(room / (m_cellSize + m_spacing)[limitedAxis]);
    }

    glm::ivec2 counts;
    // At least one cell even where none fits, which also keeps the division below from dividing by
    // zero.
    counts[limitedAxis] = Clamp(limit, 1, children);
    // Rounds up, so 7 children in 3 columns take 3 rows.
    counts[1 - limitedAxis] = (children + counts[limitedAxis] - 1) / counts[limitedAxis];
    return counts;
}

float GridLayoutGroup::Extent(int axis, int cells) const {
    return cells > 0 ? cells * m_cellSize[axis] + (cells - 1) * m_spacing[axis] : 0;
}

void GridLayoutGroup::Measure(int axis) {
    int fewest = CellCounts()[axis];
    int most = fewest;
    // Along the start axis a flexible grid can wrap anywhere, so it asks for one cell at least and
    // all children in one line at best, whatever its present size. Without children both are 0.
    if (m_constraint == eConstraint::Flexible && axis == static_cast<int>(m_startAxis)) {
        most = static_cast<int>(LayoutChildren().size());
        fewest = std::min(most, 1);
    }
    SetTotalSize(axis, {PaddingAlong(axis) + Extent(axis, fewest), PaddingAlong(axis) + Extent(axis, most), -1});
}

void GridLayoutGroup::Place(int axis) {
    const glm::ivec2 counts = CellCounts();
    const int fillAxis = static_cast<int>(m_startAxis);
    const float start = StartOffset(axis, Extent(axis, counts[axis]));
    int index = 0;
    for (const Handle<RectTransform>& child : LayoutChildren()) {
        // With 3 columns filled row by row, index 4 lands in column 1 of row 1. Counts of zero
        // occur only without children, when this loop does not run.
        const int cell = axis == fillAxis ? index % counts[fillAxis] : index / counts[fillAxis];
        SetChildAlongAxis(*child, axis, start + cell * (m_cellSize + m_spacing)[axis], m_cellSize[axis]);
        ++index;
    }
}

}  // namespace Engine
