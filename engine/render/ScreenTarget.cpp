/*
 * Lets the screen be drawn with several samples a pixel. Bind comes before the drawing and makes
 * the buffers anew when the window's size or the sample setting has changed; Resolve comes after
 * it and brings the samples down into the window. With fewer than two samples the buffers are
 * given up and drawing goes straight to the window.
 */
#include "engine/render/ScreenTarget.h"

#include <algorithm>

#include "engine/platform/Screen.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderSettings.h"

namespace Engine {
namespace {

GLint GetInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

void ScreenTarget::Bind() {
    const glm::ivec2 size(Screen::Width(), Screen::Height());
    const int samples = RenderSettings::Get().antiAliasing;
    if (samples < 2) {
        *this = {};
    } else if (!m_framebuffer || size != m_size || samples != m_samples) {
        // These keep what was asked for, not what the device allows: with a setting of 8 on a
        // device that stops at 4, the next Bind still finds 8 equal to 8 and keeps its buffers.
        m_size = size;
        m_samples = samples;
        Allocate();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, *m_framebuffer);
}

void ScreenTarget::Resolve() {
    if (m_framebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, *m_framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m_size.x, m_size.y, 0, 0, m_size.x, m_size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ScreenTarget::Allocate() {
    // Samples resolve only into the same format, so the buffer has alpha if the window does.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const GLenum format = GetInteger(GL_ALPHA_BITS) > 0 ? GL_RGBA8 : GL_RGB8;
    const int samples = std::min(m_samples, GetInteger(GL_MAX_SAMPLES));
    m_framebuffer = Gpu::Name(Gpu::Name::eKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, *m_framebuffer);
    m_color = Gpu::AttachBuffer(GL_COLOR_ATTACHMENT0, format, m_size.x, m_size.y, samples);
    m_depth = Gpu::AttachBuffer(GL_DEPTH_STENCIL_ATTACHMENT, GL_DEPTH24_STENCIL8, m_size.x, m_size.y, samples);
}

}  // namespace Engine
