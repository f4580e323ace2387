/*
 * Gives a rigid mesh's world box and pose, both taken from the object's transform as it stands at
 * the call.
 */
#include "engine/render/mesh/MeshRenderer.h"

#include "engine/core/Type.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER(MeshRenderer);

void MeshRenderer::Describe(Type<MeshRenderer>& type) {
    type.Base<Renderer>().Field("mesh", &MeshRenderer::mesh).Field("primitive", &MeshRenderer::primitive);
}

Bounds MeshRenderer::WorldBounds() {
    const Ref<Mesh> used = UsedMesh();
    // With neither a mesh nor a primitive chosen, a default box is placed instead.
    return TransformBounds(GetTransform()->LocalToWorld(), used ? used->LocalBounds() : Bounds());
}

MeshPose MeshRenderer::Pose() { return {.model = GetTransform()->LocalToWorld()}; }

}  // namespace Engine
