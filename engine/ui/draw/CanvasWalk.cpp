#include "engine/ui/draw/CanvasWalk.h"

#include "engine/core/Cast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace Engine {
namespace {

template <class T>
bool Take(Component* component, Component*& slot) {
    return !slot && (slot = CachedCast<T>(component));
}

[[gnu::noinline]] void Find(const SceneObject& object, SceneObject::ComponentMemo& memo) {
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
    graphic = static_cast<Graphic*>(memo.found[0]);
    group = static_cast<CanvasGroup*>(memo.found[1]);
    mask = static_cast<RectMask*>(memo.found[2]);
    canvas = static_cast<Canvas*>(memo.found[3]);
    raycaster = static_cast<GraphicRaycaster*>(memo.found[4]);
}

namespace {

/// What the groups at and above an object come to, as `CanvasGroup::EffectOn` finds it.
CanvasGroup::Effect GroupEffectOn(const Transform& transform) {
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

struct Walk {
    void Visit(const Transform& transform, Surroundings around) {
        const SceneObject& object = *transform.GetSceneObject();
        if (!object.ActiveSelf()) return;
        const std::vector<Handle<Transform>>& children = transform.Children();
        PrefetchAll(children);
        const CanvasParts parts(object);
        if (parts.canvas && parts.canvas != &canvas && (!parts.canvas->IsEnabled() || parts.canvas->overrideSorting))
            return;
        if (parts.group) around.groups = parts.group->AppliedTo(around.groups);
        if (parts.raycaster) around.hasRaycaster = parts.raycaster->IsEnabled();

        // A cast to a final class is a comparison.
        const auto* rect = parts.graphic || parts.mask ? dynamic_cast<const RectTransform*>(&transform) : nullptr;
        around.masks = masks;
        if (rect && parts.graphic && parts.graphic->IsEnabled()) visit(*parts.graphic, *rect, around);

        const bool isMask = rect && parts.mask && parts.mask->IsEnabled();
        if (isMask) {
            const Rect area = rect->GetRect();
            const float bleed = parts.mask->bleed;
            masks.push_back({rect->WorldToLocal(), Rect::FromCorners(area.Min() - bleed, area.Max() + bleed),
                             parts.mask->cornerRadius});
        }
        for (const Handle<Transform>& child : children)
            if (const Transform* next = child.Get()) PrefetchObjectOf(*next);
        for (const Handle<Transform>& child : children) Visit(*child, around);
        if (isMask) masks.pop_back();
    }

    const Canvas& canvas;
    FunctionRef<void(Graphic&, const RectTransform&, const Surroundings&)> visit;
    std::vector<UiClip> masks;
};

}  // namespace

void WalkCanvas(const Canvas& canvas, FunctionRef<void(Graphic&, const RectTransform&, const Surroundings&)> visit) {
    const Transform& transform = *canvas.GetTransform();
    // The nearest raycaster at or above the canvas, active or not.
    const GraphicRaycaster* raycaster = nullptr;
    for (const Transform* at = &transform; at && !raycaster; at = at->Parent().Get())
        raycaster = CanvasParts(*at->GetSceneObject()).raycaster;
    const Surroundings around{transform.Parent() ? GroupEffectOn(*transform.Parent()) : CanvasGroup::Effect{},
                              raycaster && raycaster->IsEnabled(),
                              {}};
    Walk{canvas, visit, {}}.Visit(transform, around);
}

}  // namespace Engine
