#pragma once

#include <optional>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/mesh/Mesh.h"

namespace Engine {

/// Draws a mesh that its bones bend and its blend shapes reshape. A mesh without bones follows the object.
class SkinnedMeshRenderer : public Renderer {
public:
    static void Describe(Type<SkinnedMeshRenderer>& type);

    const Ref<Mesh>& SharedMesh() const { return m_mesh; }
    void SetSharedMesh(Ref<Mesh> mesh);

    /// From 0 to 100.
    float BlendShapeWeight(int shape) const;
    /// A change reshapes every vertex at the next draw. Throws for a shape that the mesh does not have.
    void SetBlendShapeWeight(int shape, float weight);

    Bounds WorldBounds() override;

    std::vector<Handle<Transform>> bones;  ///< One for each of the mesh's bind poses.
    /// Whether its bounds follow the bones while it is not drawn. Here they always do, since they are read from the
    /// bones whenever they are asked for; an owner that animates it unseen says so all the same.
    bool updateWhenOffscreen = false;

private:
    Ref<Mesh> MeshFor(const View& view) override;
    MeshPose Pose() override;
    const char* DefaultMaterial() const override { return "Materials/Default"; }

    void SetBlendShapeWeights(std::vector<float> weights);
    void ReshapeIfStale();
    Matrix4 BoneMatrix(int bone) const;

    Ref<Mesh> m_mesh;
    std::vector<float> m_weights;
    Ref<Mesh> m_shaped;                               ///< Empty while stale.
    std::vector<std::optional<Bounds>> m_boneBounds;  ///< Of the vertices that each bone moves, at rest.
    std::vector<Vector4> m_boneRows;
};

}  // namespace Engine
