/*
 * Outlines renderers by drawing them twice under a stencil test: once to mark their shapes, then
 * swollen and coloured round the marks. While enabled, the effect listens for each view being
 * collected, picks the visible renderers on its layers and queues one draw for them all. Drawing
 * them together means that overlapping shapes share a single outline.
 */
#include "engine/render/effects/OutlineEffect.h"

#include <limits>

#include "engine/core/ScopeGuard.h"
#include "engine/core/Type.h"
#include "engine/render/Gl.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace Engine {
namespace {

constexpr float ReferenceHeight = 720;

}  // namespace

ENGINE_REGISTER(OutlineEffect);

void OutlineEffect::Describe(Type<OutlineEffect>& type) {
    type.Property(
            "layers", [](OutlineEffect& effect) { return LayersOf(effect.layers); },
            [](OutlineEffect& effect, const std::vector<std::string>& names) { effect.layers = MaskOf(names); })
        .Names("object layer")
        .Field("color", &OutlineEffect::color)
        .Field("width", &OutlineEffect::width);
}

void OutlineEffect::OnEnable() { Graphics::Collecting().Add(this, &OutlineEffect::Collect); }

void OutlineEffect::OnDisable() { Graphics::Collecting().Remove(this); }

void OutlineEffect::Collect(const View& view, DrawQueue& queue) {
    std::vector<Handle<Renderer>> outlined;
    for (const Handle<Renderer>& renderer : Renderer::Enabled()) {
        if (HasLayer(layers, renderer->GetSceneObject()->Layer()) && renderer->IsShownIn(view) &&
            view.Sees(renderer->WorldBounds()))
            outlined.push_back(renderer);
    }
    if (outlined.empty()) return;

    using Limits = std::numeric_limits<int>;
    // The extreme values put the outlines after or before every other sorting order.
    const int sortingOrder = RenderSettings::Get().outlinesAfterTransparents ? Limits::max() : Limits::min();
    // The list is copied into the draw, which runs after Collect has returned; the view is only
    // referred to and must last until then.
    queue.Add({.sortingOrder = sortingOrder}, [this, outlined, &view] { Draw(outlined, view); });
}

void OutlineEffect::Draw(const std::vector<Handle<Renderer>>& renderers, const View& view) const {
    Material material(Shader::Find("Outline"));
    material.depthTest = false;

    // The stencil lets each pixel be touched once: first invisibly by the shapes, then by their swollen copies.
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    // Also runs if a draw throws, so that later draws are not masked by this stencil.
    const ScopeGuard stencilOff([] { glDisable(GL_STENCIL_TEST); });
    glStencilFunc(GL_NOTEQUAL, 1, 1);
    // A pixel passes while its stencil is not 1 and is then set to 1. One that fails the depth
    // test keeps its value.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);

    // Depth testing is off for this pass, so parts hidden behind other things are marked too and
    // stay free of outline colour.
    material.SetMainColor(Color::Clear());
    for (const Handle<Renderer>& renderer : renderers) renderer->DrawWith(material, view);

    material.SetMainColor(color);
    // Scales the width with the viewport: 3 at a height of 1440 becomes 3 * 1440 / 720 = 6 pixels.
    material.SetFloat("_Width", width * static_cast<float>(view.viewport.height) / ReferenceHeight);
    material.depthTest = RenderSettings::Get().outlineDepthTest;
    for (const Handle<Renderer>& renderer : renderers) renderer->DrawWith(material, view);
}

}  // namespace Engine
