#include "engine/ui/draw/CanvasWalk.h"

#include "engine/core/Cast.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace Engine {
namespace {

/// The components of one object that matter to a canvas.
struct Parts {
    explicit Parts(const SceneObject& object) {
        for (const Ref<Component>& owned : std::span(object.Components()).subspan(1)) {
            Component* component = owned.Get();
            Take(component, graphic) || Take(component, group) || Take(component, mask) || Take(component, canvas) ||
                Take(component, raycaster);
        }
    }

    template <class T>
    static bool Take(Component* component, T*& slot) {
        return !slot && (slot = CachedCast<T>(component));
    }

    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
};

struct Walk {
    void Visit(const Transform& transform, Surroundings around) {
        const SceneObject& object = *transform.GetSceneObject();
        if (!object.ActiveSelf()) return;
        const Parts parts(object);
        if (parts.canvas && parts.canvas != &canvas && (!parts.canvas->IsEnabled() || parts.canvas->overrideSorting))
            return;
        if (parts.group) around.groups = parts.group->AppliedTo(around.groups);
        if (parts.raycaster) around.hasRaycaster = parts.raycaster->IsEnabled();

        const auto* rect = parts.graphic || parts.mask ? CachedCast<const RectTransform>(&transform) : nullptr;
        around.masks = masks;
        if (rect && parts.graphic && parts.graphic->IsEnabled()) visit(*parts.graphic, around);

        const bool isMask = rect && parts.mask && parts.mask->IsEnabled();
        if (isMask) {
            const Rect area = rect->GetRect();
            const float bleed = parts.mask->bleed;
            masks.push_back({rect->WorldToLocal(), Rect::FromCorners(area.Min() - bleed, area.Max() + bleed),
                             parts.mask->cornerRadius});
        }
        for (const Handle<Transform>& child : transform.Children()) Visit(*child, around);
        if (isMask) masks.pop_back();
    }

    const Canvas& canvas;
    FunctionRef<void(Graphic&, const Surroundings&)> visit;
    std::vector<UiClip> masks;
};

}  // namespace

void WalkCanvas(const Canvas& canvas, FunctionRef<void(Graphic&, const Surroundings&)> visit) {
    const Transform& transform = *canvas.GetTransform();
    const Handle<GraphicRaycaster> raycaster = canvas.GetComponentInParent<GraphicRaycaster>(true);
    const Surroundings around{transform.Parent() ? CanvasGroup::EffectOn(*transform.Parent()) : CanvasGroup::Effect{},
                              raycaster && raycaster->IsEnabled(),
                              {}};
    Walk{canvas, visit, {}}.Visit(transform, around);
}

}  // namespace Engine
