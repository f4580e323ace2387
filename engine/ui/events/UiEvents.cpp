#include "engine/ui/events/UiEvents.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace Engine::UiEvents::Detail {

bool Send(const Handle<SceneObject>& target, Test handles, FunctionRef<void(Object&)> call) {
    if (!target || !target->ActiveInHierarchy()) return false;
    bool handled = false;
    for (const Handle<Component>& component : target->GetComponents<Component>()) {
        if (!component || !component->IsActiveAndEnabled() || !handles(*component)) continue;
        handled = true;
        Guarded(component.Get(), [&] { call(*component); });
    }
    return handled;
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
