/*
 * Keeps a mesh's vertices and triangles in memory and hands them to the graphics side when they
 * are drawn. MeshData gathers the geometry, SetData checks it, takes it over and marks the
 * uploaded copy stale, and the next Draw uploads it before drawing one part. Several calls of
 * SetData between two draws therefore cost a single upload.
 */
#include "engine/render/mesh/Mesh.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace Engine {
namespace {

std::vector<Gpu::Attribute> VertexLayout() {
    using enum Gpu::Attribute::eType;
    return {{Float, 3, offsetof(Vertex, position)}, {Float, 3, offsetof(Vertex, normal)},
            {Float, 2, offsetof(Vertex, uv)},       {NormalizedByte, 4, offsetof(Vertex, color)},
            {Byte, 4, offsetof(Vertex, bones)},     {Float, 4, offsetof(Vertex, weights)}};
}

Bounds BoundsOf(const std::vector<Vertex>& vertices) {
    if (vertices.empty()) return {};
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies far from it.
    Vector3 min = vertices.front().position, max = min;
    for (const Vertex& vertex : vertices) {
        min = glm::min(min, vertex.position);
        max = glm::max(max, vertex.position);
    }
    return Bounds::FromCorners(min, max);
}

}  // namespace

Pixel ToPixel(const Color& color) {
    // Clamping comes first because brighter colours would not fit a byte: 0.2 becomes 51, and 1.7
    // becomes 255.
    const auto byte = [](float value) { return RoundToInt(Clamp01(value) * 255); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

void MeshData::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    // The corners must go round the edge in order, since both triangles share the diagonal from a
    // to c.
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void MeshData::AddRectangle(Vector3 center, Vector3 halfRight, Vector3 halfUp, Pixel color) {
    // With right along x and up along y, the normal is -z, the side from which the corners run
    // clockwise.
    const Vector3 normal = Normalized(glm::cross(Normalized(halfUp), Normalized(halfRight)));
    AddQuad({center - halfRight - halfUp, normal, {0, 0}, color}, {center - halfRight + halfUp, normal, {0, 1}, color},
            {center + halfRight + halfUp, normal, {1, 1}, color}, {center + halfRight - halfUp, normal, {1, 0}, color});
}

void MeshData::Append(const MeshData& other, const Matrix4& placement, const Color& tint) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals square to the surface under uneven scale: doubling x
    // turns (1, 1, 0) towards (0.5, 1, 0). The placement must be invertible, so no axis may be
    // scaled to 0.
    const glm::mat3 turnNormal = glm::transpose(glm::inverse(glm::mat3(placement)));
    for (Vertex vertex : other.vertices) {
        const Vector4 color = Vector4(vertex.color) / 255.0f;
        vertex.position = placement * Vector4(vertex.position, 1);
        vertex.normal = Normalized(turnNormal * vertex.normal);
        vertex.color = ToPixel(Color{color.r, color.g, color.b, color.a} * tint);
        vertices.push_back(vertex);
    }
    for (std::uint32_t index : other.indices) indices.push_back(first + index);
}

Mesh::Mesh(MeshData data) : m_geometry(sizeof(Vertex), VertexLayout()) { SetData(std::move(data)); }

void Mesh::SetData(MeshData data) {
    // Both checks run before anything is stored, so a throw leaves the previous mesh as it was. A
    // part may start at the very end, which makes it empty.
    if (!data.indices.empty() && std::ranges::max(data.indices) >= data.vertices.size())
        throw std::out_of_range("A mesh's triangle uses a vertex that it does not have");
    if (std::ranges::any_of(data.partStarts, [&](int start) { return start < 0 || start > std::ssize(data.indices); }))
        throw std::out_of_range("A mesh's part begins outside its triangles");
    m_data = std::move(data);
    m_bounds = BoundsOf(m_data.vertices);
    m_geometryStale = true;
}

void Mesh::Draw(int part) {
    if (std::exchange(m_geometryStale, false)) m_geometry.Set(m_data.vertices, m_data.indices);
    // partStarts leaves out the first part, which begins at 0. With 12 indices, two parts and a
    // start at 6, part 0 draws 0 to 6 and part 1 draws 6 to 12.
    const int first = part > 0 ? m_data.partStarts.at(part - 1) : 0;
    const int end = part + 1 < PartCount() ? m_data.partStarts[part] : static_cast<int>(m_data.indices.size());
    m_geometry.Draw(first, end - first);
}

Bounds TransformBounds(const Matrix4& matrix, const Bounds& bounds) {
    Vector3 extents(0);
    // Summing absolute axes gives the upright box around the turned one without visiting its
    // corners: a unit extent turned 45 degrees about z reaches 0.707 + 0.707 along x.
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(Vector3(matrix[axis])) * bounds.extents[axis];
    return {matrix * Vector4(bounds.center, 1), extents};
}

}  // namespace Engine
