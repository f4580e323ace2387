#pragma once

#include <array>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Engine {

class Texture;

/// A part of a texture. Without a texture it is plain white.
struct TextureRegion {
    Ref<Texture> texture;
    Rect uv{0, 0, 1, 1};
    bool premultiplied = false;
};

/// A rounded rectangle that the shader cuts out of a quad, with a smooth edge.
struct UiShape {
    Rect rect;
    float radius = 0;
    float softness = 0;  ///< The width of the edge. At 0 there is no shape, and the whole quad shows.
    float borderWidth = 0;
    Color borderColor{0, 0, 0, 0};
    bool inverted = false;  ///< Keeps what is outside.
};

struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct UiQuad {
    /// Covers `rect` with `region`.
    static UiQuad Of(const Rect& rect, const TextureRegion& region, Color color);

    void Translate(Vector2 offset);

    std::array<UiVertex, 4> corners;  ///< Convex, and in order around it.
    Ref<Texture> texture;
    bool premultiplied = false;
    UiShape shape;
    bool isEffect = false;  ///< A shadow or an outline, which mesh modifiers leave alone.
};

/// What a graphic draws, back to front, in its own space.
using UiMesh = std::vector<UiQuad>;

/// A component that reworks the mesh of the graphic on its object each time that is rebuilt.
class IMeshModifier {
public:
    virtual void ModifyMesh(UiMesh& mesh) const = 0;

protected:
    ~IMeshModifier() = default;
};

/// A rectangle outside which nothing is drawn.
struct UiClip {
    Matrix4 fromWorld;
    Rect rect;
    float radius = 0;
};

struct HalfPlane {
    Vector2 point;
    Vector2 inward;
};

/// Adds the part of the quad that lies inside all the planes.
void AddClipped(UiMesh& mesh, const UiQuad& quad, std::initializer_list<HalfPlane> planes);

/// Cuts a convex polygon down to the side of a line where `distance(position)` is not negative.
template <class Distance>
void ClipPolygon(std::vector<UiVertex>& polygon, Distance distance) {
    std::vector<UiVertex> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const UiVertex& from = polygon[i];
        const UiVertex& to = polygon[(i + 1) % polygon.size()];
        const float fromDistance = distance(from.position);
        const float toDistance = distance(to.position);
        if (fromDistance >= 0) kept.push_back(from);
        if (fromDistance * toDistance >= 0) continue;
        const float t = fromDistance / (fromDistance - toDistance);
        kept.push_back(
            {glm::mix(from.position, to.position, t), glm::mix(from.uv, to.uv, t), Lerp(from.color, to.color, t)});
    }
    polygon = std::move(kept);
}

}  // namespace Engine
