/*
 * Tests boxes against a view's six clip planes, and sorts and runs the queued draws of one view.
 */
#include "engine/render/DrawQueue.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <tuple>
#include <utility>

namespace Engine {
namespace {

auto SortKey(const DrawQueue::Order& order) {
    // The leading flag puts opaque draws first. Their sorting order is replaced by 0, so it has no
    // effect on them.
    if (order.queue <= RenderQueue::Sky) return std::tuple(false, 0, order.queue, order.depth);
    return std::tuple(true, order.sortingOrder, order.queue, -order.depth);
}

}  // namespace

bool View::Sees(const Bounds& bounds) const {
    const Matrix4 rows = glm::transpose(viewProjection);
    for (int axis = 0; axis < 3; ++axis) {
        for (const Vector4& plane : {rows[3] + rows[axis], rows[3] - rows[axis]}) {
            // How far the box reaches towards the plane from its centre. Only a box wholly behind
            // a single plane is refused, so some unseen boxes near corners pass.
            const float reach = glm::dot(glm::abs(Vector3(plane)), bounds.extents);
            if (glm::dot(plane, Vector4(bounds.center, 1)) < -reach) return false;
        }
    }
    return true;
}

void DrawQueue::Add(const Order& order, std::function<void()> draw, bool covers) {
    m_entries.push_back({order, std::move(draw), covers});
    m_covered = m_covered || covers;
}

void DrawQueue::Run() {
    std::ranges::stable_sort(m_entries, {}, [](const Entry& entry) { return SortKey(entry.order); });
    // Emptied before anything runs, so a draw that calls Add queues for the next Run and leaves
    // this loop intact.
    const std::vector<Entry> entries = std::exchange(m_entries, {});
    m_covered = false;
    // What runs before the last draw that covers everything would be drawn over.
    const auto last = std::ranges::find_if(entries | std::views::reverse, &Entry::covers);
    // base() points one past the covering draw, so prev steps back onto it.
    for (auto entry = last == entries.rend() ? entries.begin() : std::prev(last.base()); entry != entries.end();
         ++entry) {
        entry->draw();
        Gpu::DisableScissor();
    }
}

}  // namespace Engine
