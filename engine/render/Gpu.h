#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Enum.h"

/// The lowest drawing layer. Everything here may be made without a GL context and reaches the
/// GPU when it is first drawn.
namespace Engine::Gpu {

/// Owns the name of a GL object. It tests false before the object is made, and again once the
/// context that made it has gone, so that its owner uploads afresh.
class Name {
public:
    enum class eKind { Buffer, Framebuffer, Program, Renderbuffer, Texture, VertexArray };

    Name() = default;
    explicit Name(eKind kind);
    Name(Name&& other) noexcept;
    Name& operator=(Name&& other) noexcept;
    ~Name();

    explicit operator bool() const;
    unsigned operator*() const { return m_name; }

private:
    void Delete();

    eKind m_kind = eKind::Buffer;
    unsigned m_name = 0;
    int m_context = 0;
};

/// Colour is blended as named; the target's alpha always accumulates coverage, so that what is
/// drawn into a transparent texture comes out premultiplied.
ENGINE_ENUM(eBlend, Opaque, Alpha, Premultiplied, Additive);
ENGINE_ENUM(eCull, None, Back, Front);

/// Pixels from the bottom left of the current target.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

struct State {
    eBlend blend = eBlend::Opaque;
    eCull cull = eCull::None;
    bool depthTest = false;
    bool depthWrite = false;

    bool operator==(const State&) const = default;
};

/// Holds until it is next set; only what differs is sent to the driver.
void SetState(const State& state);
void SetScissor(const PixelRect& rect);
void DisableScissor();
/// Clears depth and stencil, and the colour when one is given.
void Clear(const PixelRect& rect, const std::optional<glm::vec4>& color);

/// Closes a drawn frame. Without this the driver could fall frames behind, holding all that each one draws: a
/// software renderer, or a device whose frames nothing presents, takes every frame that it is given.
void EndFrame();

/// Counted since the start of the last drawn frame.
struct Statistics {
    int drawCalls = 0;
    int triangles = 0;
    int bufferUploads = 0;
    int textureUploads = 0;
    int cameras = 0;
    int culledRenderers = 0;
};

Statistics& Stats();

}  // namespace Engine::Gpu
