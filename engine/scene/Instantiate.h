#pragma once

#include <optional>

#include "engine/scene/Transform.h"

namespace Engine {

struct Placement {
    Vector3 position{0};
    Quaternion rotation = NoRotation;
};

/// Copies an object or a template with its descendants, through their described fields; references within the
/// original become references within the copy. The copy is named after the original plus "(Clone)", keeps its
/// local placement unless given one in the world, and wakes inside this call if it is active.
Handle<SceneObject> Instantiate(const Handle<SceneObject>& original, const Handle<Transform>& parent = {},
                                const std::optional<Placement>& placement = {});

/// Copies the component's whole object, and returns the component's counterpart.
template <std::derived_from<Component> T>
Handle<T> Instantiate(const Handle<T>& original, const Handle<Transform>& parent = {},
                      const std::optional<Placement>& placement = {}) {
    return Instantiate(original->GetSceneObject(), parent, placement)->template GetComponent<T>();
}

}  // namespace Engine
