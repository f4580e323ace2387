/*
 * Builds a flat strip of triangles along the points that a derived class supplies through
 * WorldPoints. Each call of MeshFor measures the points into stations, adds more where the
 * gradient has stops, then lays a pair of vertices across the path at each station and joins it to
 * the pair before. Only the mesh object is kept between calls, so the shape is worked out afresh
 * for each view.
 */
#include "engine/render/effects/Ribbon.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "engine/render/mesh/Mesh.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

/// How many half-widths a sharp corner may stick out.
constexpr float MitreLimit = 2;

struct Station {
    Vector3 position;
    float distance = 0;  ///< From the first.
};

/// Drops repeated points, which have no direction.
std::vector<Station> Measure(const std::vector<Vector3>& points) {
    std::vector<Station> stations;
    for (const Vector3& point : points) {
        // The first point goes in here at distance 0; its own step is then 0, so it is not added
        // twice.
        if (stations.empty()) stations.push_back({point});
        const float step = Length(point - stations.back().position);
        if (step > 1e-4f) stations.push_back({point, stations.back().distance + step});
    }
    return stations;
}

/// Colours blend only from one station to the next, so a stop between two needs one of its own.
void AddStationsAtStops(std::vector<Station>& stations, const Gradient& gradient) {
    for (const Gradient::Stop& stop : gradient.stops) {
        const float distance = stop.time * stations.back().distance;
        // With stations at 0, 4 and 10, a stop at 0.5 falls at distance 5, a sixth of the way from
        // 4 to 10. A stop at 1 finds nothing beyond it and needs nothing, as the last station is
        // already there.
        const auto next = std::ranges::upper_bound(stations, distance, {}, &Station::distance);
        if (next == stations.begin() || next == stations.end()) continue;
        const Station& previous = *std::prev(next);
        const float share = InverseLerp(previous.distance, next->distance, distance);
        if (share > 0.02f && share < 0.98f)
            stations.insert(next, {Lerp(previous.position, next->position, share), distance});
    }
}

/// From a station to the strip's edge, in half-widths; longer at a corner, so that both legs keep their width.
Vector3 Sideways(const std::vector<Station>& stations, std::size_t index, Vector3 normal) {
    const auto acrossLeg = [&](std::size_t leg) {
        return Normalized(glm::cross(Normalized(stations[leg + 1].position - stations[leg].position), normal));
    };
    // The clamps give both end stations the same leg twice, so the strip ends square. There must
    // be at least two stations, or the subtraction below wraps round.
    const Vector3 before = acrossLeg(std::max<std::size_t>(index, 1) - 1);
    const Vector3 after = acrossLeg(std::min(index, stations.size() - 2));
    const Vector3 mitre = Normalized(before + after);
    // Dividing by the cosine of half the turn keeps the width: a right angle gives 1 / 0.707,
    // about 1.41 half-widths. The floor of 1/2 stops sharper corners at 2.
    return mitre / std::max(glm::dot(mitre, after), 1 / MitreLimit);
}

}  // namespace

void Ribbon::Describe(Type<Ribbon>& type) {
    type.Base<Renderer>()
        .Field("width", &Ribbon::width)
        .Field("widthCurve", &Ribbon::widthCurve)
        .Field("gradient", &Ribbon::gradient)
        .Field("facing", &Ribbon::facing);
}

Bounds Ribbon::WorldBounds() {
    const std::vector<Vector3> points = WorldPoints();
    Bounds bounds{points.empty() ? GetTransform()->Position() : points.front()};
    for (const Vector3& point : points) bounds.Encapsulate(point);
    bounds.extents += width * MitreLimit / 2;
    return bounds;
}

Ref<Mesh> Ribbon::MeshFor(const View& view) {
    std::vector<Station> stations = Measure(WorldPoints());
    // Sideways needs a leg, and the shares below divide by the total length.
    if (stations.size() < 2) return nullptr;
    AddStationsAtStops(stations, gradient);

    MeshData data;
    for (std::uint32_t i = 0; i < stations.size(); ++i) {
        const auto [position, distance] = stations[i];
        const float share = distance / stations.back().distance;
        const float halfWidth = width / 2 * (widthCurve.keys.empty() ? 1 : widthCurve.Evaluate(share));
        const Vector3 normal = facing == eFacing::Up ? Axis::Up : Normalized(view.position - position);
        const Vector3 side = Sideways(stations, i, normal) * halfWidth;
        const Pixel pixel = ToPixel(gradient.Evaluate(share));
        data.vertices.push_back({position - side, normal, {distance, 0}, pixel});
        data.vertices.push_back({position + side, normal, {distance, 1}, pixel});
        if (i > 0)
            data.indices.insert(data.indices.end(), {2 * i - 2, 2 * i - 1, 2 * i + 1, 2 * i - 2, 2 * i + 1, 2 * i});
    }
    // The mesh is made once and refilled, so a mesh returned earlier changes too.
    if (!m_mesh) m_mesh = Make<Mesh>();
    m_mesh->SetData(std::move(data));
    return m_mesh;
}

}  // namespace Engine
