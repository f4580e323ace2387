/*
 * Builds the simple shapes, each when it is first asked for, and keeps them in one shared map.
 * PrimitiveMesh has Build make a missing shape, flat ones from rectangles and round ones by
 * spinning an outline about y.
 */
#include "engine/render/mesh/Primitives.h"

#include <cmath>
#include <map>

#include "engine/core/Global.h"

namespace Engine {
namespace {

constexpr int Sides = 24;
constexpr int SphereRings = 12;

Global<std::map<ePrimitive, Ref<Mesh>>> g_meshes;

/// A point of an outline that is spun about y: x is its distance from the axis.
struct ProfilePoint {
    Vector2 position;
    Vector2 normal;
};

/// The profile runs from the bottom up.
MeshData Spin(const std::vector<ProfilePoint>& profile) {
    const auto vertex = [](const ProfilePoint& point, int side) {
        const float share = static_cast<float>(side) / Sides;
        const Vector3 outwards(std::cos(2 * Pi * share), 0, std::sin(2 * Pi * share));
        return Vertex{outwards * point.position.x + Axis::Up * point.position.y,
                      outwards * point.normal.x + Axis::Up * point.normal.y,
                      {share, point.position.y + 0.5f}};
    };
    MeshData data;
    // Each ring has one vertex more than it has sides. The last lies where the first does but has
    // a u of 1 instead of 0, so the texture does not run backwards across the closing side.
    for (const ProfilePoint& point : profile)
        for (int side = 0; side <= Sides; ++side) data.vertices.push_back(vertex(point, side));
    for (std::uint32_t ring = 0; ring + 1 < profile.size(); ++ring) {
        for (std::uint32_t side = 0; side < Sides; ++side) {
            // On ring 1, side 2, low is 25 + 2 = 27 and high is 52, which gives the triangles 27,
            // 52, 53 and 27, 53, 28.
            const std::uint32_t low = ring * (Sides + 1) + side, high = low + Sides + 1;
            data.indices.insert(data.indices.end(), {low, high, high + 1, low, high + 1, low + 1});
        }
    }
    return data;
}

MeshData Sphere() {
    std::vector<ProfilePoint> profile;
    for (int ring = 0; ring <= SphereRings; ++ring) {
        // Runs from 0 at the bottom pole to Pi at the top; ring 6 is the equator, with the normal
        // (1, 0).
        const float angle = Pi * static_cast<float>(ring) / SphereRings;
        const Vector2 normal(std::sin(angle), -std::cos(angle));
        profile.push_back({normal * 0.5f, normal});
    }
    return Spin(profile);
}

MeshData Cylinder() {
    // Rim points appear twice, with the cap's normal and with the side's, which keeps the edges
    // sharp.
    return Spin({{{0, -0.5f}, {0, -1}},
                 {{0.5f, -0.5f}, {0, -1}},
                 {{0.5f, -0.5f}, {1, 0}},
                 {{0.5f, 0.5f}, {1, 0}},
                 {{0.5f, 0.5f}, {0, 1}},
                 {{0, 0.5f}, {0, 1}}});
}

void AddFace(MeshData& data, Vector3 normal, float distance) {
    // For a face that points up or down, Axis::Up would make the cross product zero.
    const Vector3 up = normal.y == 0 ? Axis::Up : Axis::Forward;
    data.AddRectangle(normal * distance, glm::cross(normal, up) * 0.5f, up * 0.5f);
}

MeshData Build(ePrimitive primitive) {
    MeshData data;
    switch (primitive) {
        case ePrimitive::None: break;
        case ePrimitive::Quad: AddFace(data, -Axis::Forward, 0); break;
        case ePrimitive::Plane: AddFace(data, Axis::Up, 0); break;
        case ePrimitive::Cube:
            for (const Vector3& axis : {Axis::Right, Axis::Up, Axis::Forward})
                for (float sign : {-1.0f, 1.0f}) AddFace(data, axis * sign, 0.5f);
            break;
        case ePrimitive::Sphere: return Sphere();
        case ePrimitive::Cylinder: return Cylinder();
    }
    return data;
}

}  // namespace

Ref<Mesh> PrimitiveMesh(ePrimitive primitive) {
    if (primitive == ePrimitive::None) return nullptr;
    Ref<Mesh>& mesh = (*g_meshes)[primitive];
    if (!mesh) mesh = Make<Mesh>(Build(primitive));
    return mesh;
}

}  // namespace Engine
