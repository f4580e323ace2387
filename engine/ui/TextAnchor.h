#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Math.h"

namespace Engine {

/// Where content sits in a rectangle that is larger than it.
ENGINE_ENUM(eTextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight);

/// The share of the spare room that goes left of the content, and above it.
inline Vector2 AlignmentOf(eTextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return Vector2(index % 3, index / 3) / 2.0f;
}

}  // namespace Engine
