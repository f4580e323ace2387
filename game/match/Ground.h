#pragma once

#include "engine/core/Math.h"

namespace Brim {

/// A point's place on the ground, or the level part of a direction.
inline Engine::Vector3 Flat(Engine::Vector3 vector) { return {vector.x, 0, vector.z}; }

/// Too short to have a direction.
inline bool IsZero(Engine::Vector3 vector) { return Engine::SqrLength(vector) < 1e-10f; }

}  // namespace Brim
