#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace Engine {
class Transform;
}

// A transform's position and angles, in the space that a tweener or binder was told to use.
namespace KW::Frontend {

/// Auto is Anchor for a rectangle and Local for any other transform.
ENGINE_ENUM(eSpace, Local, Anchor, World, Auto);

Engine::Vector3 PositionIn(eSpace space, Engine::Transform& transform);
void SetPositionIn(eSpace space, Engine::Transform& transform, Engine::Vector3 position);

Engine::Vector3 AnglesOf(const Engine::Transform& transform, bool local);
void SetAnglesOf(Engine::Transform& transform, bool local, Engine::Vector3 angles);

}  // namespace KW::Frontend
