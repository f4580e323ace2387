/*
 * Visits the objects at and below a canvas, parents before children, and hands each enabled
 * graphic to a visitor with the group effect, raycaster state and masks that surround it.
 * WalkCanvas goes through the tree itself on each call, using component pointers remembered on the
 * objects. RaycastTargets goes through a flattened list instead, and rebuilds only the subtrees
 * whose hierarchy has changed. Whatever can change without that, such as enabled states, group
 * effects and mask areas, is read during the visit.
 */
#include "engine/ui/draw/CanvasWalk.h"

#include "engine/core/Cast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace Engine {
namespace {

// Keeps the first component of a kind, as a full slot is not overwritten. A true result ends the
// chain in Find for that component.
template <class T>
bool Take(Component* component, Component*& slot) {
    return !slot && (slot = CachedCast<T>(component));
}

[[gnu::noinline]] void Find(const SceneObject& object, SceneObject::ComponentMemo& memo) {
    // The first component is skipped, so the list must never be empty.
    for (const Ref<Component>& owned : std::span(object.Components()).subspan(1)) {
        Component* component = owned.Get();
        Take<Graphic>(component, memo.found[0]) || Take<CanvasGroup>(component, memo.found[1]) ||
            Take<RectMask>(component, memo.found[2]) || Take<Canvas>(component, memo.found[3]) ||
            Take<GraphicRaycaster>(component, memo.found[4]);
    }
}

}  // namespace

// Every object of every walk comes here, and nearly always finds its parts remembered.
[[gnu::always_inline]] CanvasParts::CanvasParts(const SceneObject& object) {
    SceneObject::ComponentMemo& memo = object.Memo();
    if (!memo.isFilled) {
        Find(object, memo);
        memo.isFilled = true;
    }
    // These casts check nothing, so the order of the slots must match the one in Find.
    graphic = static_cast<Graphic*>(memo.found[0]);
    group = static_cast<CanvasGroup*>(memo.found[1]);
    mask = static_cast<RectMask*>(memo.found[2]);
    canvas = static_cast<Canvas*>(memo.found[3]);
    raycaster = static_cast<GraphicRaycaster*>(memo.found[4]);
}

namespace {

/// What the groups at and above an object come to, as `CanvasGroup::EffectOn` finds it.
CanvasGroup::Effect GroupEffectOn(const Transform& transform) {
    // Recurses to the root first, so the effects are applied from the top down, with the object's
    // own group last.
    const CanvasGroup::Effect above = transform.Parent() ? GroupEffectOn(*transform.Parent()) : CanvasGroup::Effect{};
    const CanvasGroup* group = CanvasParts(*transform.GetSceneObject()).group;
    return group ? group->AppliedTo(above) : above;
}

/// Asks for the memory of the objects that a walk is about to reach, ahead of it: each is reached through a handle,
/// and most of a walk's time is spent waiting for them.
void PrefetchAll(const std::vector<Handle<Transform>>& transforms) {
    for (const Handle<Transform>& transform : transforms) {
        if (const Transform* at = transform.Get()) {
            __builtin_prefetch(at);
            __builtin_prefetch(&at->Children());
        }
    }
}

/// The object of a transform that has already been asked for, and its children's list.
void PrefetchObjectOf(const Transform& transform) {
    if (const SceneObject* object = transform.GetSceneObject().Get()) {
        __builtin_prefetch(object);
        __builtin_prefetch(&object->Memo());
    }
    if (!transform.Children().empty()) __builtin_prefetch(transform.Children().data());
}

// The area stays in the mask's own space, with the matrix that leads there, so a rotated mask
// clips along its own edges. A bleed of 10 widens an area from 0 to 100 into one from -10 to 110.
UiClip ClipOf(const RectMask& mask, const RectTransform& rect) {
    const Rect area = rect.GetRect();
    return {rect.WorldToLocal(), Rect::FromCorners(area.Min() - mask.bleed, area.Max() + mask.bleed),
            mask.cornerRadius};
}

// The surroundings are passed by value, so what an object adds reaches its descendants but not its
// siblings. The masks are a stack shared by the whole walk.
struct Walk {
    void Visit(const Transform& transform, Surroundings around) {
        const SceneObject& object = *transform.GetSceneObject();
        if (!object.ActiveSelf()) return;
        const std::vector<Handle<Transform>>& children = transform.Children();
        PrefetchAll(children);
        const CanvasParts parts(object);
        // An inner canvas that is disabled or sorts itself ends the walk of its branch. The walked
        // canvas is exempt, or one that overrides sorting would end its own walk at once.
        if (parts.canvas && parts.canvas != &canvas && (!parts.canvas->IsEnabled() || parts.canvas->overrideSorting))
            return;
        if (parts.group) around.groups = parts.group->AppliedTo(around.groups);
        // The nearest raycaster decides, so a disabled one outweighs an enabled one further up.
        if (parts.raycaster) around.hasRaycaster = parts.raycaster->IsEnabled();

        // A cast to a final class is a comparison.
        const auto* rect = parts.graphic || parts.mask ? dynamic_cast<const RectTransform*>(&transform) : nullptr;
        // Taken before this object's mask is pushed, so a mask clips what is below it and not its
        // own graphic.
        around.masks = masks;
        if (rect && parts.graphic && parts.graphic->IsEnabled()) visit(*parts.graphic, *rect, around);

        // Decided once, so that the push and the pop match even if the mask is switched during the
        // visits below.
        const bool isMask = rect && parts.mask && parts.mask->IsEnabled();
        if (isMask) masks.push_back(ClipOf(*parts.mask, *rect));
        for (const Handle<Transform>& child : children)
            if (const Transform* next = child.Get()) PrefetchObjectOf(*next);
        for (const Handle<Transform>& child : children) Visit(*child, around);
        if (isMask) masks.pop_back();
    }

    const Canvas& canvas;
    GraphicVisitor visit;
    std::vector<UiClip> masks;
};

/// What the objects above a canvas impose on it.
Surroundings Above(const Transform& transform) {
    // The nearest raycaster at or above the canvas, active or not.
    const GraphicRaycaster* raycaster = nullptr;
    for (const Transform* at = &transform; at && !raycaster; at = at->Parent().Get())
        raycaster = CanvasParts(*at->GetSceneObject()).raycaster;
    // Groups count from the parent up, since the visit applies the canvas's own group and it would
    // otherwise count twice. The masks start empty: those above the canvas do not clip it.
    return {transform.Parent() ? GroupEffectOn(*transform.Parent()) : CanvasGroup::Effect{},
            raycaster && raycaster->IsEnabled(),
            {}};
}

}  // namespace

void WalkCanvas(const Canvas& canvas, GraphicVisitor visit) {
    const Transform& transform = *canvas.GetTransform();
    Walk{canvas, visit, {}}.Visit(transform, Above(transform));
}

void RaycastTargets::Walk(const Canvas& canvas, GraphicVisitor visit) {
    const Transform& transform = *canvas.GetTransform();
    // A mark of 0 means that nothing has been built yet.
    if (m_mark == 0 || transform.LastHierarchyChange() > m_mark) {
        // The old lists stay readable while Find fills the new ones from them.
        std::swap(m_entries, m_lastEntries);
        std::swap(m_reached, m_lastReached);
        m_entries.clear();
        m_reached.clear();
        // The last walk, if any, began at the canvas.
        Find(canvas, transform, m_mark == 0 ? kUnreached : 0);
        // Find compares with the old mark to tell what has changed, so the new one is taken only
        // afterwards.
        m_mark = Transform::HierarchyMark();
    }
    // The surroundings above the canvas are worked out on each call, since they can change without
    // a rebuild.
    if (!m_entries.empty()) Visit(0, m_entries.size(), Above(transform), visit);
}

// As the walk of a canvas goes, but only through what is fixed until the hierarchy changes.
void RaycastTargets::Find(const Canvas& canvas, const Transform& transform, std::uint32_t last) {
    const auto entriesAt = static_cast<std::uint32_t>(m_entries.size());
    // An unchanged subtree is copied whole from the last lists. This relies on a change anywhere
    // below a transform also showing in that transform's LastHierarchyChange.
    if (last != kUnreached && transform.LastHierarchyChange() <= m_mark) {
        const Reached was = m_lastReached[last];
        for (std::uint32_t at = last; at < last + was.size; ++at) {
            m_reached.push_back(m_lastReached[at]);
            // The records hold absolute positions in the entries: if the subtree's entries began
            // at 40 and now begin at 43, each record moves by 3. The entries themselves hold only
            // sizes and need no change.
            m_reached.back().entries += entriesAt - was.entries;
        }
        const auto from = m_lastEntries.begin() + was.entries;
        m_entries.insert(m_entries.end(), from, from + was.entryCount);
        return;
    }

    const auto reachedAt = static_cast<std::uint32_t>(m_reached.size());
    // Recorded even when inactive, with no entries, so that the next rebuild can recognise the
    // object. The size and the entry count are filled in once its children are done.
    m_reached.push_back({&transform, 1, entriesAt, 0});
    const SceneObject& object = *transform.GetSceneObject();
    if (!object.ActiveSelf()) return;
    const std::vector<Handle<Transform>>& children = transform.Children();
    PrefetchAll(children);
    const CanvasParts parts(object);
    const auto* rect = parts.graphic || parts.mask ? dynamic_cast<const RectTransform*>(&transform) : nullptr;
    // Holds the parts and not their states, which Visit reads each time. Whether a graphic is a
    // raycast target is the exception: that is read here and kept until the subtree is rebuilt.
    Entry entry{parts.canvas != &canvas ? parts.canvas : nullptr,
                parts.group,
                parts.raycaster,
                rect && parts.graphic && parts.graphic->RaycastTarget() ? parts.graphic : nullptr,
                rect ? parts.mask : nullptr,
                rect};
    // Pushed now to hold its place ahead of its subtree, and written again by index below, since
    // the vector may have moved by then.
    m_entries.push_back(entry);
    for (const Handle<Transform>& child : children)
        if (const Transform* next = child.Get()) PrefetchObjectOf(*next);
    // A first child's record directly follows its parent's.
    std::uint32_t next = last + 1;
    for (const Handle<Transform>& child : children)
        Find(canvas, *child, last == kUnreached ? kUnreached : LastReached(*child, last, next));

    // An object with no target at or below it changes nothing that a raycast finds.
    entry.size = static_cast<std::uint32_t>(m_entries.size() - entriesAt);
    // The children have already dropped entries of their own, so a branch without targets vanishes
    // from the bottom up.
    if (entry.size == 1 && !entry.graphic)
        m_entries.pop_back();
    else
        m_entries[entriesAt] = entry;
    // The two counts can differ: a chain of three objects with a target only on the middle one has
    // three records but two entries.
    m_reached[reachedAt].size = static_cast<std::uint32_t>(m_reached.size() - reachedAt);
    m_reached[reachedAt].entryCount = static_cast<std::uint32_t>(m_entries.size() - entriesAt);
}

std::uint32_t RaycastTargets::LastReached(const Transform& child, std::uint32_t parent, std::uint32_t& next) const {
    const std::uint32_t end = parent + m_lastReached[parent].size;
    // The children mostly keep their order, so the search begins just after the last one found.
    for (std::uint32_t from : {next, parent + 1}) {
        // Steps over whole subtrees, so only direct children are compared. For a parent at 10 with
        // size 6 and children of sizes 3 and 2, it looks at 11 and 14 and stops at 16.
        for (std::uint32_t at = from; at < end; at += m_lastReached[at].size) {
            if (m_lastReached[at].transform != &child) continue;
            next = at + m_lastReached[at].size;
            return at;
        }
    }
    // Was not below this parent last time, so Find builds it afresh.
    return kUnreached;
}

void RaycastTargets::Visit(std::size_t begin, std::size_t end, Surroundings around, GraphicVisitor visit) {
    for (std::size_t at = begin; at < end;) {
        // This reference is used after the visitor returns, so the visitor must not call Walk on
        // the same object, which could refill the list.
        const Entry& entry = m_entries[at];
        // The size counts the entry itself and everything below it, so this is the next sibling,
        // or the end of the range.
        const std::size_t next = at + entry.size;
        if (entry.inner && (!entry.inner->IsEnabled() || entry.inner->overrideSorting)) {
            at = next;
            continue;
        }
        Surroundings here = around;
        if (entry.group) here.groups = entry.group->AppliedTo(here.groups);
        if (entry.raycaster) here.hasRaycaster = entry.raycaster->IsEnabled();
        here.masks = m_masks;
        if (entry.graphic && entry.graphic->IsEnabled()) visit(*entry.graphic, *entry.rect, here);
        // A mask with no entries below it has nothing to clip, so its area is not worked out.
        if (entry.size > 1) {
            const bool isMask = entry.mask && entry.mask->IsEnabled();
            if (isMask) m_masks.push_back(ClipOf(*entry.mask, *entry.rect));
            Visit(at + 1, next, here, visit);
            if (isMask) m_masks.pop_back();
        }
        at = next;
    }
}

}  // namespace Engine
