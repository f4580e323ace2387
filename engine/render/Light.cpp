/*
 * Keeps the enabled lights in a shared list and turns one of them into Lighting values.
 * LightingFor takes the first whose object's layer is in the mask. Where none matches it returns a
 * default Lighting, whose colours a new Light also starts with.
 */
#include "engine/render/Light.h"

#include <vector>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

/// Latest first.
Global<std::vector<Handle<Light>>> g_enabled;

Vector3 Rgb(const Color& color) { return {color.r, color.g, color.b}; }

Color Opaque(Vector3 rgb) { return {rgb.r, rgb.g, rgb.b, 1}; }

}  // namespace

ENGINE_REGISTER(Light);

void Light::Describe(Type<Light>& type) {
    type.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("skyColor", &Light::skyColor)
        .Field("groundColor", &Light::groundColor)
        .Field("rimColor", &Light::rimColor);
}

Lighting Light::LightingFor(LayerMask layers) {
    for (const Handle<Light>& light : *g_enabled) {
        if (!HasLayer(layers, light->GetSceneObject()->Layer())) continue;
        // Forward is the way the light travels, so its negation points towards the sun.
        return {-light->GetTransform()->Forward(), Rgb(light->color) * light->intensity, Rgb(light->skyColor),
                Rgb(light->groundColor), Rgb(light->rimColor)};
    }
    return {};
}

Light::Light()
    : color(Opaque(Lighting().sun)),
      skyColor(Opaque(Lighting().sky)),
      groundColor(Opaque(Lighting().ground)),
      rimColor(Opaque(Lighting().rim)) {}

// Adding at the front makes the first match in LightingFor the latest light enabled.
void Light::OnEnable() { g_enabled->emplace(g_enabled->begin(), this); }

void Light::OnDisable() { std::erase(*g_enabled, this); }

}  // namespace Engine
