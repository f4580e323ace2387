/*
 * Builds textured quads and cuts them by half-planes; each cut interpolates position, uv and
 * colour together, so the picture stays in place.
 */
#include "engine/ui/draw/UiMesh.h"

namespace Engine {

UiQuad UiQuad::Of(const Rect& rect, const TextureRegion& region, Color color) {
    const auto corner = [&](Vector2 at) {
        return UiVertex{rect.Min() + rect.Size() * at, region.uv.Min() + region.uv.Size() * at, color};
    };
    return {.corners = {corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})},
            .texture = region.texture,
            .premultiplied = region.premultiplied};
}

void UiQuad::Translate(Vector2 offset) {
    for (UiVertex& corner : corners) corner.position += offset;
    shape.rect = Rect::FromCorners(shape.rect.Min() + offset, shape.rect.Max() + offset);
}

void AddClipped(UiMesh& mesh, const UiQuad& quad, std::initializer_list<HalfPlane> planes) {
    std::vector<UiVertex> polygon(quad.corners.begin(), quad.corners.end());
    for (const HalfPlane& plane : planes)
        ClipPolygon(polygon, [&](Vector2 point) { return glm::dot(point - plane.point, plane.inward); });
    // Fans the convex polygon out from corner 0, two triangles to a quad. Five corners give
    // 0,1,2,3 and 0,3,4,4, where the repeated last corner makes an empty triangle; fewer than
    // three add nothing.
    for (std::size_t i = 1; i + 1 < polygon.size(); i += 2) {
        mesh.push_back(quad);
        mesh.back().corners = {polygon[0], polygon[i], polygon[i + 1], polygon[std::min(i + 2, polygon.size() - 1)]};
    }
}

}  // namespace Engine
