#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/mesh/Primitives.h"

namespace Engine {

/// Draws a rigid mesh where its object is.
class MeshRenderer : public Renderer {
public:
    static void Describe(Type<MeshRenderer>& type);

    Bounds WorldBounds() override;

    Ref<Mesh> mesh;
    ePrimitive primitive = ePrimitive::None;  ///< Drawn when there is no mesh.

private:
    Ref<Mesh> UsedMesh() const { return mesh ? mesh : PrimitiveMesh(primitive); }
    Ref<Mesh> MeshFor(const View&) override { return UsedMesh(); }
    MeshPose Pose() override;
    const char* DefaultMaterial() const override { return "Materials/Default"; }
};

}  // namespace Engine
