#pragma once

#include <span>
#include <vector>

#include "engine/assets/Shorthands.h"
#include "engine/core/Handle.h"

namespace Engine {

class Scene;
class SceneObject;

/// Makes the drafts into top objects of a scene that is not open, so that nothing wakes before its fields are set.
/// They may refer to each other. A fault throws AssetError, and leaves nothing behind.
std::vector<Handle<SceneObject>> BuildObjects(std::span<const ObjectDraft> drafts, Scene& scene);

}  // namespace Engine
