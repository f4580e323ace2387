/*
 * Saves and restores a rectangle of pixels by blitting between the framebuffer that is bound for
 * drawing and one of its own. Take allocates storage only when Holds finds none for that
 * rectangle, and PutBack relies on an earlier Take. Both ask GL which framebuffer is bound, so the
 * caller binds its own first.
 */
#include "engine/render/KeptPicture.h"

#include "engine/render/Gl.h"

namespace Engine::Gpu {
namespace {

GLint GetInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

/// Copies a rectangle from one framebuffer into the same place in another, and leaves the target bound.
void Copy(GLint source, GLint target, const PixelRect& rect) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    const int right = rect.x + rect.width;
    const int top = rect.y + rect.height;
    glBlitFramebuffer(rect.x, rect.y, right, top, rect.x, rect.y, right, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace

bool KeptPicture::CanKeepBound() { return GetInteger(GL_SAMPLES) <= 1; }

bool KeptPicture::Holds(const PixelRect& rect) const { return m_framebuffer && m_rect == rect; }

void KeptPicture::Take(const PixelRect& rect) {
    const GLint bound = GetInteger(GL_DRAW_FRAMEBUFFER_BINDING);
    if (!Holds(rect)) Allocate(rect);
    Copy(bound, static_cast<GLint>(*m_framebuffer), rect);
    // Copy has left the picture's framebuffer bound, and later draws would land in it.
    glBindFramebuffer(GL_FRAMEBUFFER, bound);
}

void KeptPicture::PutBack() const {
    Copy(static_cast<GLint>(*m_framebuffer), GetInteger(GL_DRAW_FRAMEBUFFER_BINDING), m_rect);
}

void KeptPicture::Release() { *this = {}; }

void KeptPicture::Allocate(const PixelRect& rect) {
    // Of the framebuffer's kind, so that the copies convert nothing.
    const bool alpha = GetInteger(GL_ALPHA_BITS) > 0;
    const FramebufferScope scope;
    m_framebuffer = Name(Name::eKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, *m_framebuffer);
    // Both sides of a blit use the same coordinates, so the buffer reaches from the origin: x 100
    // and width 50 need 150 columns.
    m_color = AttachBuffer(GL_COLOR_ATTACHMENT0, alpha ? GL_RGBA8 : GL_RGB8, rect.x + rect.width, rect.y + rect.height);
    m_rect = rect;
}

}  // namespace Engine::Gpu
