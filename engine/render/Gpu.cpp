/*
 * Wraps the GL context: it owns object names, skips state changes that would repeat, and limits
 * how many frames queue up in the driver. The shared g_context ties these together. BeginContext
 * gives it a new id and forgets the cached state, after which names from earlier contexts test as
 * false and are not deleted through GL. EndContext sets the id to 0, and EndFrame then does
 * nothing.
 */
#include "engine/render/Gpu.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "engine/render/Gl.h"

namespace Engine::Gpu {
namespace {

/// How many drawn frames may wait in the driver while the next one is made.
constexpr std::size_t FramesInFlight = 2;
/// A device that takes longer than this over a frame is not waited for any longer.
constexpr GLuint64 FramePatience = 1'000'000'000;  // Nanoseconds.

/// Mirrors the GL context, which outlives a reset of the game, so it is not a Global.
struct Context {
    int id = 0;  ///< 0 without a context.
    // Never goes back, so ids do not repeat. After context 1 ends, the next is 2, and a Name made
    // in 1 stays false.
    int lastId = 0;
    // What SetState last applied. Empty means unknown, so the next call applies everything.
    std::optional<State> state;
    Statistics stats;
    /// The fence of each frame that the driver may still be drawing, oldest at `nextFrame`.
    std::array<GLsync, FramesInFlight> frames{};
    std::size_t nextFrame = 0;
};

constinit Context g_context;

void SetEnabled(GLenum capability, bool enabled) { enabled ? glEnable(capability) : glDisable(capability); }

void ApplyBlend(eBlend blend) {
    SetEnabled(GL_BLEND, blend != eBlend::Opaque);
    switch (blend) {
        case eBlend::Opaque: break;
        case eBlend::Alpha:
            // Alpha has factors of its own, so that coverage adds up in the target: 0.5 over 0.5
            // gives 0.75, where the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case eBlend::Premultiplied: glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        // Adds light but leaves the target's alpha as it was.
        case eBlend::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
    }
}

void ApplyCull(eCull cull) {
    SetEnabled(GL_CULL_FACE, cull != eCull::None);
    glCullFace(cull == eCull::Front ? GL_FRONT : GL_BACK);
}

void ApplyDepth(bool test, bool write) {
    // GL writes depth only while the test is on.
    SetEnabled(GL_DEPTH_TEST, test || write);
    // Writing without testing lets every pixel pass and still record its depth. With the test on,
    // equal depth passes too, so the same surface can be drawn again.
    glDepthFunc(test ? GL_LEQUAL : GL_ALWAYS);
    glDepthMask(write);
}

}  // namespace

void BeginContext() {
    g_context.id = ++g_context.lastId;
    g_context.state.reset();
    // The opposite of GL's default, and what ApplyCull's front and back refer to.
    glFrontFace(GL_CW);
    // Rows are read without padding. At GL's default of 4, a row of 5 bytes would be taken to fill
    // 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
}

void EndContext() {
    // Deleting fences needs the GL context, so this must be called while it is still current.
    for (GLsync& frame : g_context.frames)
        if (frame) glDeleteSync(std::exchange(frame, nullptr));
    g_context.id = 0;
}

void EndFrame() {
    if (!HasContext()) return;
    // With two slots, the end of frame 3 waits for frame 1, then puts its own fence in that slot.
    GLsync& oldest = g_context.frames[g_context.nextFrame];
    if (oldest) {
        // The flush bit sends waiting commands off, without which the fence might never be
        // reached. After a timeout the fence is dropped and the program goes on.
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, FramePatience);
        glDeleteSync(oldest);
    }
    oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    g_context.nextFrame = (g_context.nextFrame + 1) % FramesInFlight;
}

bool HasContext() { return g_context.id != 0; }

FramebufferScope::FramebufferScope() { glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_framebuffer); }

FramebufferScope::~FramebufferScope() { glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer); }

// The caller must keep the returned Name, since destroying it deletes the buffer. With 0 samples
// the buffer is an ordinary one.
Name AttachBuffer(GLenum attachment, GLenum format, int width, int height, int samples) {
    Name buffer(Name::eKind::Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, *buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, *buffer);
    return buffer;
}

Bitmap ReadPixels(int width, int height) {
    Bitmap bitmap = Bitmap::Filled(width, height, Pixel(0));
    // GL also returns rows from the bottom up, so nothing is flipped. Rows of four-byte pixels fit
    // GL's default packing without gaps.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
    return bitmap;
}

Name::Name(eKind kind) : m_kind(kind), m_context(g_context.id) {
    switch (kind) {
        case eKind::Buffer: glGenBuffers(1, &m_name); break;
        case eKind::Framebuffer: glGenFramebuffers(1, &m_name); break;
        case eKind::Program: m_name = glCreateProgram(); break;
        case eKind::Renderbuffer: glGenRenderbuffers(1, &m_name); break;
        case eKind::Texture: glGenTextures(1, &m_name); break;
        case eKind::VertexArray: glGenVertexArrays(1, &m_name); break;
    }
}

Name::Name(Name&& other) noexcept
    : m_kind(other.m_kind), m_name(std::exchange(other.m_name, 0)), m_context(other.m_context) {}

Name& Name::operator=(Name&& other) noexcept {
    // Without this test, assigning a Name to itself would delete the object it is to keep.
    if (this != &other) {
        Delete();
        m_kind = other.m_kind;
        m_name = std::exchange(other.m_name, 0);
        m_context = other.m_context;
    }
    return *this;
}

Name::~Name() { Delete(); }

Name::operator bool() const { return m_name != 0 && m_context == g_context.id; }

void Name::Delete() {
    // GL may have given the same number to another object in a newer context, so a stale name must
    // not be deleted. m_name is not cleared here, so callers must overwrite it or be ending the
    // Name's life.
    if (!*this) return;
    switch (m_kind) {
        case eKind::Buffer: glDeleteBuffers(1, &m_name); break;
        case eKind::Framebuffer: glDeleteFramebuffers(1, &m_name); break;
        case eKind::Program: glDeleteProgram(m_name); break;
        case eKind::Renderbuffer: glDeleteRenderbuffers(1, &m_name); break;
        case eKind::Texture: glDeleteTextures(1, &m_name); break;
        case eKind::VertexArray: glDeleteVertexArrays(1, &m_name); break;
    }
}

void SetState(const State& state) {
    // Only the parts that differ reach GL. Blending, culling and depth must therefore change only
    // through here, or the cache would skip a change that is needed.
    const std::optional<State> old = std::exchange(g_context.state, state);
    if (!old || old->blend != state.blend) ApplyBlend(state.blend);
    if (!old || old->cull != state.cull) ApplyCull(state.cull);
    if (!old || old->depthTest != state.depthTest || old->depthWrite != state.depthWrite)
        ApplyDepth(state.depthTest, state.depthWrite);
}

void Clear(const PixelRect& rect, const std::optional<glm::vec4>& color) {
    // glClear obeys the depth mask and the scissor, so writing is turned on first. This state
    // stays set afterwards, and the scissor is left off.
    SetState({.depthWrite = true});
    SetScissor(rect);
    if (color) glClearColor(color->r, color->g, color->b, color->a);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (color ? GL_COLOR_BUFFER_BIT : 0));
    DisableScissor();
}

void SetScissor(const PixelRect& rect) {
    glEnable(GL_SCISSOR_TEST);
    // GL rejects negative sizes and would keep the previous rectangle. A size of 0 lets nothing
    // through.
    glScissor(rect.x, rect.y, std::max(rect.width, 0), std::max(rect.height, 0));
}

void DisableScissor() { glDisable(GL_SCISSOR_TEST); }

Statistics& Stats() { return g_context.stats; }

}  // namespace Engine::Gpu
