#include "engine/ui/events/UiEvents.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace Engine::UiEvents::Detail {

bool Send(const Handle<SceneObject>& target, Test handles, FunctionRef<void(Object&)> call) {
    if (!target || !target->ActiveInHierarchy()) return false;
    // Chosen first, since a button may hide itself before the component that plays its click has had its turn. Most
    // objects under a finger handle nothing, so the list is made only for those that do.
    std::vector<Handle<Component>> handlers;
    for (const Ref<Component>& part : target->Components()) {
        if (part->IsActiveAndEnabled() && handles(*part)) handlers.emplace_back(part);
    }
    for (const Handle<Component>& handler : handlers) {
        if (handler) Guarded(handler.Get(), [&] { call(*handler); });
    }
    return !handlers.empty();
}

Handle<SceneObject> FindHandler(Handle<SceneObject> start, Test handles) {
    if (!start) return nullptr;
    const auto isHandler = [handles](const Ref<Component>& part) {
        return part->IsActiveAndEnabled() && handles(*part);
    };
    for (Handle<Transform> node = start->GetTransform(); node; node = node->Parent()) {
        if (std::ranges::any_of(node->GetSceneObject()->Components(), isHandler)) return node->GetSceneObject();
    }
    return nullptr;
}

}  // namespace Engine::UiEvents::Detail
