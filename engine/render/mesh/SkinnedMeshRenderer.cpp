/*
 * Draws a mesh that bones and blend shapes deform. m_shaped holds the mesh with its shapes
 * applied, and m_boneBounds the box of the vertices that each bone moves. Setters that change the
 * mesh or the weights clear m_shaped, and ReshapeIfStale rebuilds both when bounds or a draw need
 * them. Moving bones leaves them valid, since bone matrices are worked out at each use.
 */
#include "engine/render/mesh/SkinnedMeshRenderer.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Type.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

constexpr float FullWeight = 100;

Ref<Mesh> Reshaped(const Ref<Mesh>& mesh, const std::vector<float>& weights) {
    // Without any weight the mesh itself is returned, which spares a copy of its geometry.
    if (std::ranges::all_of(weights, [](float weight) { return weight == 0; })) return mesh;
    MeshData data = mesh->Data();
    for (std::size_t shape = 0; shape < std::min(weights.size(), mesh->blendShapes.size()); ++shape) {
        if (weights[shape] == 0) continue;
        const std::vector<Vector3>& offsets = mesh->blendShapes[shape].offsets;
        // An offset of 2 at a weight of 25 moves a vertex by 0.5. A shape with fewer offsets than
        // there are vertices throws.
        for (std::size_t i = 0; i < data.vertices.size(); ++i)
            data.vertices[i].position += offsets.at(i) * (weights[shape] / FullWeight);
    }
    return Make<Mesh>(std::move(data));
}

void Grow(std::optional<Bounds>& bounds, const Bounds& other) {
    if (bounds) {
        bounds->Encapsulate(other);
    } else {
        bounds = other;
    }
}

std::vector<std::optional<Bounds>> BoundsByBone(const MeshData& data, std::size_t boneCount) {
    // A bone that moves no vertex keeps an empty entry and so adds nothing to the world box.
    std::vector<std::optional<Bounds>> bounds(boneCount);
    for (const Vertex& vertex : data.vertices)
        for (int i = 0; i < 4; ++i)
            if (vertex.weights[i] > 0 && vertex.bones[i] < boneCount) Grow(bounds[vertex.bones[i]], {vertex.position});
    return bounds;
}

}  // namespace

ENGINE_REGISTER(SkinnedMeshRenderer);

void SkinnedMeshRenderer::Describe(Type<SkinnedMeshRenderer>& type) {
    type.Base<Renderer>()
        .Property("mesh", &SkinnedMeshRenderer::SharedMesh, &SkinnedMeshRenderer::SetSharedMesh)
        .Field("bones", &SkinnedMeshRenderer::bones)
        .Property("blendShapeWeights", &SkinnedMeshRenderer::m_weights, &SkinnedMeshRenderer::SetBlendShapeWeights);
}

void SkinnedMeshRenderer::SetSharedMesh(Ref<Mesh> mesh) {
    m_mesh = std::move(mesh);
    m_shaped = nullptr;
}

float SkinnedMeshRenderer::BlendShapeWeight(int shape) const {
    return shape >= 0 && shape < std::ssize(m_weights) ? m_weights[shape] : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int shape, float weight) {
    if (shape < 0 || shape >= std::ssize(m_mesh->blendShapes))
        throw std::out_of_range("The mesh has no such blend shape");
    // Leaves the shaped mesh in place when nothing changes.
    if (weight == BlendShapeWeight(shape)) return;
    m_weights.resize(m_mesh->blendShapes.size());
    m_weights[shape] = weight;
    m_shaped = nullptr;
}

Bounds SkinnedMeshRenderer::WorldBounds() {
    if (!m_mesh) return {GetTransform()->Position()};
    ReshapeIfStale();
    // With weights that add up to 1, a vertex lies between the places to which its bones would
    // each take it, so the moved boxes together enclose it.
    std::optional<Bounds> bounds;
    for (int bone = 0; bone < std::ssize(m_boneBounds); ++bone)
        if (const std::optional<Bounds>& local = m_boneBounds[bone])
            Grow(bounds, TransformBounds(BoneMatrix(bone), *local));
    return bounds ? *bounds : TransformBounds(GetTransform()->LocalToWorld(), m_shaped->LocalBounds());
}

Ref<Mesh> SkinnedMeshRenderer::MeshFor(const View&) {
    if (m_mesh) ReshapeIfStale();
    return m_shaped;
}

MeshPose SkinnedMeshRenderer::Pose() {
    m_boneRows.resize(3 * m_mesh->bindPoses.size());
    for (int bone = 0; bone < std::ssize(m_mesh->bindPoses); ++bone) {
        // The fourth row of such a matrix is 0, 0, 0, 1, so three are enough. glm indexes columns,
        // hence the transpose.
        const Matrix4 rows = glm::transpose(BoneMatrix(bone));
        for (int row = 0; row < 3; ++row) m_boneRows[3 * bone + row] = rows[row];
    }
    return {.model = GetTransform()->LocalToWorld(), .bones = m_boneRows};
}

void SkinnedMeshRenderer::SetBlendShapeWeights(std::vector<float> weights) {
    m_weights = std::move(weights);
    m_shaped = nullptr;
}

void SkinnedMeshRenderer::ReshapeIfStale() {
    if (m_shaped) return;
    m_shaped = Reshaped(m_mesh, m_weights);
    m_boneBounds = BoundsByBone(m_shaped->Data(), m_mesh->bindPoses.size());
}

Matrix4 SkinnedMeshRenderer::BoneMatrix(int bone) const {
    const Transform* transform = bone < std::ssize(bones) ? bones[bone].Get() : nullptr;
    // The bind pose leads from the mesh to the bone at rest, and the bone's transform from there
    // to the world. Without a bone, the vertices follow the renderer's own object.
    return transform ? transform->LocalToWorld() * (*m_mesh).bindPoses[bone] : GetTransform()->LocalToWorld();
}

}  // namespace Engine
