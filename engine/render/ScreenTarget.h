#pragma once

#include <glm/glm.hpp>

#include "engine/render/Gpu.h"

namespace Engine {

/// Where the screen's picture is drawn: straight into the window, or into a buffer with several samples a pixel.
class ScreenTarget {
public:
    void Bind();
    /// Brings what was drawn to the window's framebuffer, and leaves that bound.
    void Resolve();

private:
    void Allocate();

    glm::ivec2 m_size{0};
    int m_samples = 0;
    Gpu::Name m_framebuffer;
    Gpu::Name m_color;
    Gpu::Name m_depth;
};

}  // namespace Engine
