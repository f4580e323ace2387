#pragma once

#include "engine/render/Texture.h"

namespace Engine {

/// A texture that cameras and Graphics::Blit draw into. It starts transparent black.
class RenderTexture : public Texture {
public:
    /// Whether the device can draw into the format. Only RGBA32 without a GL context.
    static bool Supports(eTextureFormat format);
    /// What a render texture is drawn in when nothing else is asked for, and where no other format can be drawn.
    static constexpr eTextureFormat DefaultFormat = eTextureFormat::RGBA32;

    /// A format that the device cannot draw into falls back to RGBA32.
    RenderTexture(int width, int height, int depthBits = 24, eTextureFormat format = DefaultFormat);

    bool IsPremultiplied() const override { return true; }
    int DepthBits() const { return m_depthBits; }
    /// Until it is first drawn into, and again after Release.
    bool IsBlank() const { return !m_isDrawn || !m_framebuffer; }

    /// What has been drawn so far; transparent black without a GL context.
    Bitmap ReadPixels();
    /// Frees the GPU's memory. The texture starts afresh if it is used again.
    void Release();

    /// Needs a GL context.
    unsigned Framebuffer();

private:
    void OnDestroy() override { Release(); }
    void Upload() override;

    int m_depthBits;
    bool m_isDrawn = false;
    Gpu::Name m_framebuffer;
    Gpu::Name m_depthBuffer;
};

}  // namespace Engine
