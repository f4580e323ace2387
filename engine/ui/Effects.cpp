/*
 * Alters a graphic's finished mesh to add shadows, outlines and gradients. Setters and enabling or
 * disabling only mark the graphic's mesh dirty; its next build then runs each enabled modifier in
 * component order, on the mesh the one before left. Quads marked `isEffect` are passed over, which
 * keeps a second effect from copying or colouring the first one's shadows.
 */
#include "engine/ui/Effects.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Type.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {

/// The lowest and highest value of `dot(position, direction)`, leaving out shadows.
std::pair<float, float> ExtentAlong(const UiMesh& mesh, Vector2 direction) {
    // A mesh with nothing but effect quads leaves low above high. The gradient then has no quad to
    // cut or colour, so the range goes unused.
    float low = std::numeric_limits<float>::max();
    float high = -low;
    for (const UiQuad& quad : mesh) {
        if (quad.isEffect) continue;
        for (const UiVertex& corner : quad.corners) {
            low = std::min(low, glm::dot(corner.position, direction));
            high = std::max(high, glm::dot(corner.position, direction));
        }
    }
    return {low, high};
}

}  // namespace

ENGINE_REGISTER(Shadow);
ENGINE_REGISTER(Outline);
ENGINE_REGISTER(GradientEffect);

void MeshEffect::RebuildGraphic() {
    if (const Handle<Graphic> graphic = GetComponent<Graphic>()) graphic->SetMeshDirty();
}

void Shadow::Describe(Type<Shadow>& type) {
    type.Property("m_effectColor", &Shadow::EffectColor, &Shadow::SetEffectColor)
        .Property("m_effectDistance", &Shadow::EffectDistance, &Shadow::SetEffectDistance);
}

void Shadow::SetEffectColor(Color color) {
    if (std::exchange(m_effectColor, color) != color) RebuildGraphic();
}

void Shadow::SetEffectDistance(Vector2 distance) {
    if (std::exchange(m_effectDistance, distance) != distance) RebuildGraphic();
}

void Shadow::ModifyMesh(UiMesh& mesh) const {
    UiMesh copies;
    for (const Vector2& offset : Offsets()) {
        for (UiQuad quad : mesh) {
            if (quad.isEffect) continue;
            quad.isEffect = true;
            quad.Translate(offset);
            quad.shape.borderColor = m_effectColor;
            // Each corner keeps its own share of opacity: a half transparent corner under an
            // effect alpha of 0.5 gives 0.25.
            for (UiVertex& corner : quad.corners)
                corner.color = m_effectColor.WithAlpha(m_effectColor.a * corner.color.a);
            copies.push_back(std::move(quad));
        }
    }
    // Copies go in front of the list to be drawn behind the graphic, so a later shadow component
    // lands behind an earlier one.
    mesh.insert(mesh.begin(), copies.begin(), copies.end());
}

std::vector<Vector2> Outline::Offsets() const {
    constexpr int kDirections = 8;
    std::vector<Vector2> offsets;
    for (int i = 0; i < kDirections; ++i) {
        const float angle = 2 * Pi * static_cast<float>(i) / kDirections;
        // The distance scales each axis by itself, so unequal values give an ellipse. With (1,
        // -1), the first offsets are (1, 0) and about (0.71, -0.71).
        offsets.push_back(EffectDistance() * Vector2(std::cos(angle), std::sin(angle)));
    }
    return offsets;
}

void GradientEffect::Describe(Type<GradientEffect>& type) {
    type.Property("m_gradient", &GradientEffect::GetGradient, &GradientEffect::SetGradient)
        .Property("m_horizontal", &GradientEffect::Horizontal, &GradientEffect::SetHorizontal);
}

void GradientEffect::SetGradient(Gradient gradient) {
    m_gradient = std::move(gradient);
    RebuildGraphic();
}

void GradientEffect::SetHorizontal(bool horizontal) {
    m_horizontal = horizontal;
    RebuildGraphic();
}

void GradientEffect::ModifyMesh(UiMesh& mesh) const {
    // Pointing down makes the top the low end: a quad from y 0 to 10 runs from -10 at its top to 0
    // at its bottom.
    const Vector2 direction = m_horizontal ? Vector2(1, 0) : Vector2(0, -1);
    const auto [low, high] = ExtentAlong(mesh, direction);

    // Colours blend straight across a quad, so quads are cut into bands at the stops.
    std::vector<float> cuts{low - 1};
    // Stops must be in ascending time, or the bands would overlap. Those at 0 and 1 lie on the
    // ends and need no cut. From -10 to 0, a stop at 0.5 gives the cuts -11, -5 and 1, so two
    // bands; the extra unit keeps the outer planes clear of the edges.
    for (const Gradient::Stop& stop : m_gradient.stops) {
        if (stop.time > 0 && stop.time < 1) cuts.push_back(Lerp(low, high, stop.time));
    }
    cuts.push_back(high + 1);
    UiMesh bands;
    for (const UiQuad& quad : mesh) {
        if (quad.isEffect) bands.push_back(quad);
        for (std::size_t i = 1; i < cuts.size() && !quad.isEffect; ++i)
            AddClipped(bands, quad, {{direction * cuts[i - 1], direction}, {direction * cuts[i], -direction}});
    }

    for (UiQuad& band : bands) {
        if (band.isEffect) continue;
        for (UiVertex& corner : band.corners)
            corner.color =
                corner.color * m_gradient.Evaluate(InverseLerp(low, high, glm::dot(corner.position, direction)));
    }
    mesh = std::move(bands);
}

}  // namespace Engine
