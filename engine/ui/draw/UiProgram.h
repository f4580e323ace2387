#pragma once

#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/Geometry.h"
#include "engine/render/Program.h"

namespace Engine {

/// What the UI shader reads. Shape lengths are in units of the shape's edge width, and mask lengths in pixels.
struct UiGpuVertex {
    static constexpr glm::vec2 kUntextured{-2000, 0};

    static std::vector<Gpu::Attribute> Layout();

    glm::vec4 position;  ///< In clip space.
    Pixel color;
    Pixel borderColor;
    glm::vec2 uv;
    glm::vec4 points;      ///< From the centre of the shape, and from that of the mask.
    glm::vec4 halfSizes;   ///< Of the shape and of the mask.
    glm::vec4 parameters;  ///< Shape radius, mask radius, border width, and -1 for an inverted shape or else 1.
};

/// Parts of the shader that a draw can do without. A software rasteriser pays for each on every pixel.
struct UiFeatures {
    bool texture = false;
    bool shape = false;
    bool mask = false;

    UiFeatures operator|(UiFeatures other) const {
        return {texture || other.texture, shape || other.shape, mask || other.mask};
    }
    bool operator==(const UiFeatures&) const = default;
};

/// Writes premultiplied colour.
Gpu::Program& UiProgram(UiFeatures features);

}  // namespace Engine
