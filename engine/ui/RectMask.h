#pragma once

#include "engine/scene/Component.h"

namespace Engine {

/// Hides what its object's descendants draw outside its rectangle, and keeps pointers from hitting them there.
class RectMask : public Component {
public:
    static void Describe(Type<RectMask>& type);

    float cornerRadius = 0;
    float bleed = 0;  ///< How far beyond the rectangle things still show, for badges and shadows at its edge.
};

}  // namespace Engine
