#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawQueue.h"
#include "engine/scene/Component.h"

namespace Engine {

/// A sun that shines along its object's z axis, with the light of its surroundings. A camera is lit by the latest
/// light to be enabled on a layer that it shows.
class Light : public Component {
public:
    static void Describe(Type<Light>& type);
    static Lighting LightingFor(LayerMask layers);

    Light();

    Color color;
    float intensity = 1;  ///< Of the sun alone.
    Color skyColor;       ///< Falls on what faces up.
    Color groundColor;    ///< Falls on what faces down.
    Color rimColor;       ///< Picks out the edges of shapes.

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
