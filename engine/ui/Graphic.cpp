/*
 * Keeps a graphic's mesh between frames and rebuilds it when its scale, rectangle, dirty flag or
 * atlas generation calls for it. A rebuild lets the subclass fill the mesh, then passes it through
 * the enabled modifiers on the same object. Stillness is counted in calls to `Mesh`, so more than
 * one call a frame would end an animation's coarse scaling too early.
 */
#include "engine/ui/Graphic.h"

#include <cmath>
#include <utility>

#include "engine/core/Cast.h"
#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/draw/UiAtlas.h"

namespace Engine {
namespace {

constexpr int kFramesToSettle = 2;

Global<int> g_meshesBuilt;

// The tolerance is a thousandth of `b`, so no positive scale matches a mesh scale of 0, which
// means not built yet.
bool SameScale(float a, float b) { return std::abs(a - b) <= b * 0.001f; }

}  // namespace

ENGINE_REGISTER(Graphic);

void Graphic::Describe(Type<Graphic>& type) {
    type.Property("m_color", &Graphic::GetColor, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget)
        .Requires<RectTransform>();
}

int Graphic::MeshesBuilt() { return *g_meshesBuilt; }

void Graphic::SetRaycastTarget(bool raycastTarget) {
    if (std::exchange(m_raycastTarget, raycastTarget) == raycastTarget) return;
    // Each canvas keeps a list of the graphics that pointers can hit.
    if (const Transform* transform = GetTransform().Get()) transform->NoteHierarchyChange();
}

RectTransform& Graphic::GetRectTransform() const { return *GetTransform().As<RectTransform>(); }

Handle<Canvas> Graphic::GetCanvas() const { return GetComponentInParent<Canvas>(true); }

void Graphic::InvalidateLayout() const {
    // Setters may run before the component has awoken; the layout is then left alone until it is
    // enabled.
    if (!HasAwoken()) return;
    if (const Handle<RectTransform> rect = GetTransform().As<RectTransform>()) rect->InvalidateLayout();
}

/// A graphic at rest is rasterised at exactly its size. While it grows or shrinks it is stretched, and rasterised
/// afresh only at a few scales, so that an animation does not flood the atlas.
float Graphic::RasterScaleFor(float pixelScale) {
    const bool isStill = m_meshScale == 0 || SameScale(pixelScale, m_lastPixelScale);
    m_lastPixelScale = pixelScale;
    m_stillFrames = isStill ? std::min(m_stillFrames + 1, kFramesToSettle) : 0;
    // Returns the stored scale and not the nearly equal new one, because `Mesh` compares the two
    // exactly.
    if (SameScale(pixelScale, m_meshScale)) return m_meshScale;
    if (m_meshScale == 0 || m_stillFrames == kFramesToSettle) return pixelScale;
    // Growing from a mesh scale of 1, a graphic is stretched up to 1.25; at 1.3 it is rasterised
    // at 2, which then serves from 0.9 to 2.5. Once it rests at 1.5 for two more calls, it is
    // rasterised at 1.5.
    const bool isNear = pixelScale > m_meshScale * 0.45f && pixelScale < m_meshScale * 1.25f;
    return isNear ? m_meshScale : std::exp2(std::ceil(std::log2(pixelScale)));
}

const UiMesh& Graphic::Mesh(float pixelScale) {
    const float scale = RasterScaleFor(pixelScale);
    const Rect rect = GetRectTransform().GetRect();
    const int generation = UiAtlas::Instance().Generation();
    if (!m_meshDirty && scale == m_meshScale && rect == m_meshRect && generation == m_meshAtlasGeneration)
        return m_mesh;

    // Cleared before building, so that a change made during the build still causes another one
    // next time.
    m_meshDirty = false;
    m_meshScale = scale;
    m_meshRect = rect;
    m_meshAtlasGeneration = generation;
    m_mesh.clear();
    // The 0.05 keeps a tiny excess from adding a pixel: at scale 2, a width of 5.01 is 10.02
    // pixels and becomes 10, while 5.2 is 10.4 and becomes 11.
    const Vector2 wholePixels = glm::ceil(rect.Size() * scale - 0.05f) / scale;
    BuildMesh(m_mesh, {rect.x, rect.y, wholePixels.x, wholePixels.y}, scale);
    for (const Ref<Component>& component : GetSceneObject()->Components()) {
        const auto* modifier = CachedCast<const IMeshModifier>(component.Get());
        if (modifier && component->IsEnabled()) modifier->ModifyMesh(m_mesh);
    }
    ++*g_meshesBuilt;
    return m_mesh;
}

}  // namespace Engine
