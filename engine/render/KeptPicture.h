#pragma once

#include "engine/render/Gpu.h"

namespace Engine::Gpu {

/// A copy of a rectangle of what was drawn, kept by the GPU and put back pixel for pixel as often as it is wanted,
/// which costs far less than drawing it again. It goes with the GL context that made it.
class KeptPicture {
public:
    /// Whether the framebuffer bound can be copied from and into: it must have one sample a pixel, as the picture has.
    static bool CanKeepBound();

    /// Whether it holds a copy of this rectangle, taken on the current context.
    bool Holds(const PixelRect& rect) const;
    /// Copies the rectangle of the framebuffer that is bound, which stays bound.
    void Take(const PixelRect& rect);
    /// Copies the picture into the same rectangle of the framebuffer that is bound.
    void PutBack() const;
    void Release();

private:
    void Allocate(const PixelRect& rect);

    Name m_framebuffer;
    Name m_color;
    PixelRect m_rect;
};

}  // namespace Engine::Gpu
