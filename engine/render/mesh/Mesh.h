#pragma once

#include <cstdint>
#include <glm/gtc/type_precision.hpp>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Geometry.h"

namespace Engine {

struct Vertex {
    Vector3 position{0};
    Vector3 normal = Axis::Up;
    Vector2 uv{0};
    Pixel color{255};
    glm::u8vec4 bones{0};
    Vector4 weights{0};
};

Pixel ToPixel(const Color& color);

/// Triangles as they are being put together. A triangle's front is the side from which it runs clockwise.
struct MeshData {
    /// Corners in clockwise order.
    void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    /// A rectangle with the whole texture on it, facing whoever sees `right` and `up` that way.
    void AddRectangle(Vector3 center, Vector3 halfRight, Vector3 halfUp, Pixel color = Pixel(255));
    /// Adds a placed and tinted copy of other triangles, so that many things take one draw call.
    void Append(const MeshData& other, const Matrix4& placement, const Color& tint = Color::White());

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    /// The index at which each part after the first begins. Each part has a material of its own.
    std::vector<int> partStarts;
};

/// How far each vertex moves at the shape's full weight.
struct BlendShape {
    std::string name;
    std::vector<Vector3> offsets;
};

/// Triangles that renderers draw.
class Mesh : public Object {
public:
    /// What a shader's uniforms hold on every OpenGL ES 3 device.
    static constexpr int MaxBones = 64;

    explicit Mesh(MeshData data = {});

    const MeshData& Data() const { return m_data; }
    /// Throws for an index without a vertex.
    void SetData(MeshData data);
    const Bounds& LocalBounds() const { return m_bounds; }
    int PartCount() const { return static_cast<int>(m_data.partStarts.size()) + 1; }

    /// One draw call, with the program in use.
    void Draw(int part = 0);

    std::vector<BlendShape> blendShapes;
    /// For each bone, from the mesh's space to the bone's at rest.
    std::vector<Matrix4> bindPoses;

private:
    MeshData m_data;
    Bounds m_bounds;
    Gpu::Geometry m_geometry;
    bool m_geometryStale = true;
};

/// The box around a box that has been moved, turned and scaled.
Bounds TransformBounds(const Matrix4& matrix, const Bounds& bounds);

}  // namespace Engine
