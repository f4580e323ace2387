#pragma once

// For the .cpp files of the drawing layer only.

// clang-format off
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
// clang-format on

#include "engine/render/Bitmap.h"
#include "engine/render/Gpu.h"

namespace Engine::Gpu {

/// Brackets the life of a GL context. Names made in between are void afterwards.
void BeginContext();
void EndContext();
bool HasContext();

/// Puts back the framebuffer that was bound when its scope began.
class [[nodiscard]] FramebufferScope {
public:
    FramebufferScope();
    FramebufferScope(const FramebufferScope&) = delete;
    ~FramebufferScope();

private:
    GLint m_framebuffer = 0;
};

/// Makes a buffer that is drawn into but never sampled, and attaches it to the bound framebuffer.
Name AttachBuffer(GLenum attachment, GLenum format, int width, int height, int samples = 0);
/// From the bottom left of the bound framebuffer.
Bitmap ReadPixels(int width, int height);

}  // namespace Engine::Gpu
