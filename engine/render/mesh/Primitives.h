#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Handle.h"
#include "engine/render/mesh/Mesh.h"

namespace Engine {

/// Each is one unit across and centred on the origin. A quad faces back along z, and a plane faces up.
ENGINE_ENUM(ePrimitive, None, Quad, Plane, Cube, Sphere, Cylinder);

/// Shared by all who ask, so not to be changed. Empty for None.
Ref<Mesh> PrimitiveMesh(ePrimitive primitive);

}  // namespace Engine
