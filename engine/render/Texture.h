#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Gpu.h"
#include "engine/render/TextureFormat.h"

namespace Engine {

/// The picture in square cells, each marked when sampling may show something of it: a pixel in it, or within a
/// few texels of it, that is not wholly clear. A picture mostly clear, such as a skin's confetti over a whole
/// screen, need only be drawn where its cells show.
struct TextureCells {
    static constexpr int Side = 32;  ///< Texels.
    int columns = 0;
    int rows = 0;
    std::vector<bool> shows;  ///< Row by row from the bottom; empty when every cell shows or it is not known.

    bool Shows(int column, int row) const { return shows.empty() || shows[row * columns + column]; }
};

/// A picture that can be drawn. Rows and texture coordinates start at the bottom left. Changes
/// reach the GPU at the next draw, so a texture needs no GL context; it belongs to the main thread.
class Texture : public Object {
public:
    ENGINE_ENUM(eFilter, Point, Bilinear, Trilinear);
    ENGINE_ENUM(eWrap, Clamp, Repeat);

    /// All zeros. Throws for an impossible size or a format that cannot be drawn.
    Texture(int width, int height, eTextureFormat format = eTextureFormat::RGBA32, bool mipChain = true);

    static Ref<Texture> FromBitmap(const Bitmap& bitmap, bool mipChain = true);
    /// From the bytes of a PNG or JPEG file; empty when they are damaged.
    static Ref<Texture> Decode(std::string_view bytes, bool mipChain = true);
    /// A drawing of this size, rasterised only when it is first drawn or its pixels are used, so that a picture that
    /// is never shown costs nothing, and again whenever they are needed after the GPU has them (see `RedrawWith`). A
    /// drawing that turns out to be damaged stays transparent.
    static Ref<Texture> FromSvg(std::string svg, int width, int height, bool mipChain = true);
    /// From all levels, largest first; empty when there are too few bytes. Spare ones are dropped.
    static Ref<Texture> FromRawData(int width, int height, eTextureFormat format, bool mipChain, std::string data);
    /// The bitmap's pixels followed by each smaller level, as `FromRawData` takes an RGBA32 picture with a mip chain.
    /// Safe on any thread, so that a large picture can be readied away from the frames.
    static std::string MipChainOf(const Bitmap& bitmap);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    eTextureFormat Format() const { return m_format; }
    int MipCount() const { return m_mipCount; }
    /// Whether the colours are already multiplied by their alpha, as a render texture's are.
    virtual bool IsPremultiplied() const { return false; }
    /// Whether every pixel that the GPU was last sent is wholly opaque; false until the texture is first drawn, and
    /// whenever that cannot be known.
    bool IsOpaque() const { return m_opaque; }

    using Cells = TextureCells;
    /// Known for an RGBA32 picture of at least two cells a side whose pixels are in memory, and left empty where more
    /// than three quarters of the cells show.
    const Cells& VisibleCells() const;

    /// Lets the copy in memory go once the GPU has it. Reading and writing throw from here on.
    void MakeUnreadable() { m_readable = false; }
    /// Whatever makes the pixels: a picture of the texture's size, or one whose top left is. It makes them again
    /// whenever they are needed (read, written, or drawn on a new GL context), so the copy in memory goes once the GPU
    /// has it; the texture stays readable. A change to the pixels ends it.
    using Drawing = std::function<std::optional<Bitmap>()>;
    void RedrawWith(Drawing drawing);
    /// Lets the copy in memory go once the GPU has it, while WriteRegion goes on working: what is written from then
    /// on waits in memory only until the next draw sends it. Reading throws from here on, and a texture whose GL
    /// context is lost after that starts again from transparent black.
    void MakeWriteOnly();

    /// Whether Pixels() works: the texture is readable, and is Alpha8, RGB24 or RGBA32.
    bool HasPixels() const;
    Bitmap Pixels() const;
    /// Takes the bitmap's size too, and becomes RGBA32.
    void SetPixels(const Bitmap& bitmap);
    /// Every level, largest first.
    const std::string& RawData();
    /// Replaces a rectangle of a texture that has pixels, with tightly packed rows in its own format.
    void WriteRegion(const Gpu::PixelRect& region, std::span<const std::uint8_t> rows);

    void SetFilter(eFilter filter) {
        m_sampling.filter = filter;
        ++m_version;
    }
    void SetWrap(eWrap wrap) {
        m_sampling.wrap = wrap;
        ++m_version;
    }
    /// Counts the changes to its pixels, its size and the way it is sampled, so that whoever keeps what was drawn with
    /// it can tell whether that still holds. A render texture's pixels change without it.
    std::uint64_t Version() const { return m_version; }

    /// Needs a GL context.
    void Bind(int unit);
    /// Sends the GPU what has changed in each texture that it holds. A software driver lets a texture be written only
    /// once it has drawn all that it was given that reads it, so changes are best sent before a frame draws anything.
    static void SendChanges();

    std::string DebugName() const override;

    std::string name;

protected:
    struct NoPixels {};
    Texture(int width, int height, eTextureFormat format, NoPixels);

    void OnDestroy() override;
    /// Fills the GL texture, which is bound.
    virtual void Upload();

    Gpu::Name m_texture;

private:
    struct Sampling {
        eFilter filter = eFilter::Bilinear;
        eWrap wrap = eWrap::Clamp;
        int firstLevel = 0;
        bool anisotropic = false;

        bool operator==(const Sampling&) const = default;
    };

    struct PendingRegion {
        Gpu::PixelRect region;
        std::vector<std::uint8_t> rows;
    };

    void Require(bool possible) const;
    /// Makes the pixels from the drawing when they are not in memory. They are the texture's from the start, so this
    /// is no change of state.
    void Realise() const;
    void UploadPendingRegions();
    void Allocate(int width, int height, eTextureFormat format, bool mipChain);
    void RebuildMips();
    void UploadChangedRows();
    void ApplySampling();
    bool HoldsOnlyOpaquePixels() const;

    int m_width = 0;
    int m_height = 0;
    eTextureFormat m_format = eTextureFormat::RGBA32;
    int m_mipCount = 1;
    mutable std::string m_data;
    mutable Drawing m_drawing;  ///< What the pixels come from while nothing has changed them.
    bool m_readable = false;
    bool m_writeOnly = false;
    std::vector<PendingRegion> m_pendingRegions;
    mutable bool m_mipsStale = false;
    int m_firstChangedRow = 0;
    int m_endChangedRow = 0;
    Sampling m_sampling;
    bool m_opaque = false;
    std::optional<Sampling> m_appliedSampling;
    bool m_awaitsSending = false;  ///< Changed since the GPU was last sent its pixels.
    std::uint64_t m_version = 0;
    mutable std::optional<Cells> m_cells;  ///< Worked out when first asked for, and again after the pixels change.
};

}  // namespace Engine
