#pragma once

#include "engine/core/Enum.h"

namespace Engine {

ENGINE_ENUM(eAnisotropicFiltering, Disable, Enable, ForceEnable);

/// Quality settings, which hold from the next draw.
struct RenderSettings {
    static RenderSettings& Get();

    /// For textures with mipmaps. A device without a GPU ignores it, as it would halve the frame rate.
    eAnisotropicFiltering anisotropicFiltering = eAnisotropicFiltering::Disable;
    /// Samples a pixel of the screen; below 2 for none.
    int antiAliasing = 0;
    /// How many of a texture's largest mipmap levels go unused.
    int textureMipmapLimit = 0;
    /// Scales an object's size on screen before its level of detail is chosen.
    float lodBias = 1;
    /// Whether what stands in front of an object hides its outline too.
    bool outlineDepthTest = false;
    /// Whether outlines lie over transparent things, rather than under them.
    bool outlinesAfterTransparents = false;
};

}  // namespace Engine
