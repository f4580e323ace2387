/*
 * Gathers layouts made stale by a change and rebuilds them in the frame's layout phase. An
 * invalidated rectangle is traced up to the root of its nested groups, and that root is queued
 * once, however many of its descendants change. A rebuild measures and then places the whole tree
 * for widths before it does the same for heights, so that a height can follow from a settled
 * width. The queue, the marks and the root being rebuilt live in one shared state, which direct
 * and queued rebuilds both use.
 */
#include "engine/ui/layout/LayoutRebuilder.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Cast.h"
#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeGuard.h"
#include "engine/scene/Frame.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/layout/LayoutUtility.h"

namespace Engine::LayoutRebuilder {
namespace {

using LayoutUtility::ForEachActive;
using LayoutUtility::HasActive;

/// One layout can resize another. Layouts that never settle carry on in the next frame.
constexpr int MaxRoundsPerFrame = 16;

struct State {
    State() { RectTransform::LayoutInvalidated().Add(Callback<Handle<RectTransform>>::Unowned(&OnInvalidated)); }

    static void OnInvalidated(const Handle<RectTransform>& rect) { MarkForRebuild(*rect); }

    std::vector<Handle<RectTransform>> queue;
    std::unordered_set<std::uint64_t> marked;  ///< A queue entry that is not here has been rebuilt meanwhile.
    Handle<RectTransform> rebuilding;
    int rebuildCount = 0;
};

Global<State> g_layout;

const FrameSystem g_layoutSystem(ePhase::Layout, &RebuildMarked);

RectTransform* AsRect(const Handle<Transform>& transform) { return CachedCast<RectTransform>(transform.Get()); }

// The climb goes on only while the direct parent has an active group. An object without one ends
// it, even if another group stands higher up.
RectTransform& LayoutRootOf(RectTransform& rect) {
    RectTransform* parent = AsRect(rect.Parent());
    return parent && HasActive<ILayoutGroup>(*parent) ? LayoutRootOf(*parent) : rect;
}

int DepthOf(const Handle<Transform>& transform) { return transform ? 1 + DepthOf(transform->Parent()) : 0; }

void VisitChildren(const RectTransform& rect, int axis, void (*visit)(const RectTransform&, int)) {
    for (int i = 0; i < rect.ChildCount(); ++i) {
        if (const RectTransform* child = AsRect(rect.Children()[i])) visit(*child, axis);
    }
}

// Children are measured before the rectangle's own elements, because a group sums up what its
// children ask for. Below an object without an active controller nothing is measured.
void Measure(const RectTransform& rect, int axis) {
    if (HasActive<ILayoutController>(rect)) VisitChildren(rect, axis, Measure);
    ForEachActive<ILayoutElement>(rect, [axis](ILayoutElement& element) {
        axis == 0 ? element.CalculateLayoutInputHorizontal() : element.CalculateLayoutInputVertical();
    });
}

void Place(const RectTransform& rect, int axis) {
    const auto run = [axis](ILayoutController& controller) {
        axis == 0 ? controller.SetLayoutHorizontal() : controller.SetLayoutVertical();
    };
    // The rectangle fits itself first, so that its group then divides the final size, and the
    // children come last, once they have been sized.
    const bool fitted = ForEachActive<ILayoutSelfController>(rect, run);
    const bool grouped = ForEachActive<ILayoutGroup>(rect, run);
    if (fitted || grouped) VisitChildren(rect, axis, Place);
}

/// Outer layouts go first, since they size the inner ones.
std::vector<std::pair<int, Handle<RectTransform>>> TakeQueueByDepth() {
    std::vector<std::pair<int, Handle<RectTransform>>> roots;
    // Emptying the queue first lets marks made during the rebuilds collect in a fresh one, which
    // the next round takes.
    for (const Handle<RectTransform>& root : std::exchange(g_layout->queue, {}))
        roots.emplace_back(DepthOf(root), root);
    std::ranges::stable_sort(roots, {}, [](const auto& entry) { return entry.first; });
    return roots;
}

}  // namespace

void MarkForRebuild(RectTransform& rect) {
    RectTransform& root = LayoutRootOf(rect);
    State& state = *g_layout;
    // Placing children invalidates rectangles under the root, which would otherwise queue it again
    // without end.
    if (state.rebuilding == &root || !HasActive<ILayoutController>(root)) return;
    if (state.marked.insert(root.InstanceId()).second) state.queue.emplace_back(&root);
}

void ForceRebuildImmediate(RectTransform& rect) {
    State& state = *g_layout;
    const ScopedValue<Handle<RectTransform>> rebuilding(state.rebuilding, &rect);
    // Only the mark goes; the queue entry stays behind, and RebuildMarked skips it for want of a
    // mark.
    state.marked.erase(rect.InstanceId());
    ++state.rebuildCount;
    for (int axis : {0, 1}) {
        Measure(rect, axis);
        Place(rect, axis);
    }
}

bool IsMarked(RectTransform& rect) { return g_layout->marked.contains(LayoutRootOf(rect).InstanceId()); }

void RebuildMarked() {
    State& state = *g_layout;
    if (state.rebuilding) return;
    for (int round = 0; round < MaxRoundsPerFrame && !state.queue.empty(); ++round) {
        for (const auto& [depth, root] : TakeQueueByDepth()) {
            // The id comes from the token, so the mark is cleared even when the root itself is
            // gone.
            if (state.marked.erase(root.Token()->id) && root)
                Guarded(root.Get(), [&] { ForceRebuildImmediate(*root); });
        }
    }
}

int RebuildCount() { return g_layout->rebuildCount; }

}  // namespace Engine::LayoutRebuilder
