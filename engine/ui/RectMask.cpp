/*
 * Registers the mask's corner radius and bleed as plain fields, without setters.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/Type.h"

namespace Engine {

ENGINE_REGISTER(RectMask);

void RectMask::Describe(Type<RectMask>& type) {
    type.Field("cornerRadius", &RectMask::cornerRadius).Field("bleed", &RectMask::bleed);
}

}  // namespace Engine
