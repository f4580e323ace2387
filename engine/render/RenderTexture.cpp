/*
 * Gives a texture a framebuffer, so that it can be both drawn into and sampled. The GPU's side is
 * made late: Framebuffer binds the texture, which leads to Upload, where storage, attachments and
 * the first clear are made together. Release drops all of them, and the next use goes down the
 * same path again.
 */
#include "engine/render/RenderTexture.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Graphics.h"

namespace Engine {

bool RenderTexture::Supports(eTextureFormat format) {
    if (format == eTextureFormat::RGBA32) return true;
    // Without a GPU, other formats only cost time.
    if (!Gpu::HasContext() || Graphics::Device().isSoftware) return false;
    if (format == eTextureFormat::RGBAHalf) return Graphics::Device().HasExtension("GL_EXT_color_buffer_half_float");
    // Both are colour-renderable in every GL that draws here.
    return format == eTextureFormat::RGB565 || format == eTextureFormat::ARGB1555;
}

// The base class is given the format after the fallback, so Format tells what is really stored,
// not what was asked for.
RenderTexture::RenderTexture(int width, int height, int depthBits, eTextureFormat format)
    : Texture(width, height, Supports(format) ? format : eTextureFormat::RGBA32, NoPixels{}), m_depthBits(depthBits) {
    if (!Bitmap::IsValidSize(width, height)) throw std::invalid_argument("A render texture cannot have this size");
}

Bitmap RenderTexture::ReadPixels() {
    if (!Gpu::HasContext()) return Bitmap::Filled(Width(), Height(), Pixel(0));
    if (Format() == eTextureFormat::RGBAHalf) {
        // GL does not read floats back as bytes.
        RenderTexture copy(Width(), Height(), 0);
        // The copy has the default RGBA32 format, so the call below takes the other branch and
        // goes no deeper.
        Graphics::Blit(*this, copy);
        return copy.ReadPixels();
    }
    const Gpu::FramebufferScope scope;
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer());
    return Gpu::ReadPixels(Width(), Height());
}

void RenderTexture::Release() {
    m_framebuffer = {};
    m_depthBuffer = {};
    m_texture = {};
}

unsigned RenderTexture::Framebuffer() {
    if (!m_framebuffer) Bind(0);
    // Set after Bind, because Upload resets it. Asking for the framebuffer is what counts as
    // drawing, and ReadPixels asks for it too.
    m_isDrawn = true;
    return *m_framebuffer;
}

void RenderTexture::Upload() {
    m_isDrawn = false;
    glTexStorage2D(GL_TEXTURE_2D, 1, TextureLayout::Of(Format())->glInternalFormat, Width(), Height());

    const Gpu::FramebufferScope scope;
    m_framebuffer = Gpu::Name(Gpu::Name::eKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, *m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *m_texture, 0);
    // Any positive depth gets the same buffer: 16 and 24 both give 24 bits of depth with 8 of
    // stencil.
    if (m_depthBits > 0)
        m_depthBuffer = Gpu::AttachBuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, Width(), Height());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("This device cannot draw into a texture of this size and format", this);

    // The first use may be as the source of a draw that has already set its scissor.
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    // A clear obeys the scissor, so pixels outside its box would keep the undefined contents of
    // new storage.
    glDisable(GL_SCISSOR_TEST);
    constexpr GLfloat Transparent[4] = {};
    glClearBufferfv(GL_COLOR, 0, Transparent);
    if (scissored) glEnable(GL_SCISSOR_TEST);
}

}  // namespace Engine
