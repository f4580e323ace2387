/*
 * Supplies the ribbon base with the listed points in world space, and describes its two fields for
 * the type system.
 */
#include "engine/render/effects/LineRenderer.h"

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER(LineRenderer);

void LineRenderer::Describe(Type<LineRenderer>& type) {
    type.Base<Ribbon>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    // Works on a copy, so positions keeps its local values for the next call.
    std::vector<Vector3> points = positions;
    if (!useWorldSpace)
        for (Vector3& point : points) point = GetTransform()->TransformPoint(point);
    return points;
}

}  // namespace Engine
