/*
 * Keeps a texture's pixels in main memory and brings them to the GPU when it is bound. Pixels come
 * from raw data, from a bitmap or from a drawing that Realise runs when they are needed;
 * WriteRegion changes them and notes what the GPU lacks. Bind sends everything for a new GL
 * texture and otherwise just the changed rows or pending regions, then frees the copy if it can be
 * made again or is not to be read. SendChanges does this for textures changed since they were last
 * bound. Writing needs no GL context, but Bind does.
 */
#include "engine/render/Texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/Graphics.h"
#include "engine/render/RasterCache.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureMemory.h"

namespace Engine {
namespace {

constexpr float MaxAnisotropy = 4;

// Not a Global: a texture may outlive a reset, and takes its share back when it goes.
std::int64_t g_memoryInUse = 0;

/// Textures whose GPU copy is behind their changes, for the next frame to send before it draws.
std::vector<Handle<Texture>>& Changed() {
    static std::vector<Handle<Texture>> changed;
    return changed;
}

// Halves a side for each level and stops at 1: an 8x2 image has levels of 4x1, 2x1 and 1x1.
int LevelSide(int side, int level) { return std::max(side >> level, 1); }

/// Writes the next level of an image of one byte a channel, each pixel the mean of four.
void Halve(const char* source, int width, int height, int channels, char* target) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(source);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
    // A side of one pixel is its own neighbour.
    const std::size_t down = height > 1 ? rowBytes : 0;
    // With a step of 0 the same pixel is counted twice, so the mean stays right and nothing is
    // read past the end of the row.
    const std::size_t right = width > 1 ? channels : 0;
    for (int y = 0; y < LevelSide(height, 1); ++y) {
        const std::uint8_t* top = bytes + 2 * static_cast<std::size_t>(y) * down;
        // Adding 2 before dividing by 4 rounds to the nearest: 10, 11, 11 and 11 give 45 / 4 = 11,
        // where plain division would give 10. With an odd width the last column is left out, so 5
        // pixels become 2.
        for (int x = 0; x < LevelSide(width, 1); ++x, top += 2 * right)
            for (int c = 0; c < channels; ++c)
                *target++ =
                    static_cast<char>((top[c] + top[c + right] + top[c + down] + top[c + down + right] + 2) / 4);
    }
}

/// GL has no alpha-only or alpha-first format, so those are stored as others and rearranged when sampled.
void ApplySwizzle(eTextureFormat format) {
    std::array<GLint, 4> sources{GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    // The one stored channel arrives as red. It is handed on as alpha, with white for the colour.
    if (format == eTextureFormat::Alpha8) sources = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    // GL takes the first four bits for red, but here they are alpha; each channel is therefore
    // read from the next one along.
    if (format == eTextureFormat::ARGB4444) sources = {GL_GREEN, GL_BLUE, GL_ALPHA, GL_RED};
    for (int channel = 0; channel < 4; ++channel)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + channel, sources[channel]);
}

// Also serves for magnifying, with mipChain false, because GL accepts only GL_NEAREST and
// GL_LINEAR there.
GLint MinFilter(Texture::eFilter filter, bool mipChain) {
    if (filter == Texture::eFilter::Point) return mipChain ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (!mipChain) return GL_LINEAR;
    return filter == Texture::eFilter::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

}  // namespace

// The size of all levels by the texture's shape, whether or not the copy in main memory is held
// just now. What is added at creation can thus be taken back unchanged in OnDestroy.
std::int64_t MemorySize(const Texture& texture) {
    return static_cast<std::int64_t>(
        TextureDataSize(texture.Width(), texture.Height(), texture.Format(), texture.MipCount() > 1).value_or(0));
}

std::int64_t TextureMemoryInUse() { return g_memoryInUse; }

Texture::Texture(int width, int height, eTextureFormat format, bool mipChain) : m_readable(true) {
    Allocate(width, height, format, mipChain);
}

// Leaves the storage empty and counts no memory. Whoever uses it must set m_readable and
// m_mipCount and then add MemorySize, as FromSvg and FromRawData do.
Texture::Texture(int width, int height, eTextureFormat format, NoPixels)
    : m_width(width), m_height(height), m_format(format) {}

Ref<Texture> Texture::FromBitmap(const Bitmap& bitmap, bool mipChain) {
    Ref<Texture> texture = Make<Texture>(bitmap.width, bitmap.height, eTextureFormat::RGBA32, mipChain);
    texture->SetPixels(bitmap);
    return texture;
}

Ref<Texture> Texture::Decode(std::string_view bytes, bool mipChain) {
    const std::optional<Bitmap> bitmap = Bitmap::Decode(bytes);
    return bitmap ? FromBitmap(*bitmap, mipChain) : nullptr;
}

// Nothing is rasterised here: the texture keeps the source, and Realise draws it when the pixels
// are first needed. An impossible size gives null.
Ref<Texture> Texture::FromSvg(std::string svg, int width, int height, bool mipChain) {
    if (!TextureDataSize(width, height, eTextureFormat::RGBA32, mipChain)) return nullptr;
    struct Drawing final : Texture {
        Drawing(int width, int height) : Texture(width, height, eTextureFormat::RGBA32, NoPixels()) {}
    };
    Ref<Texture> texture = Make<Drawing>(width, height);
    texture->m_readable = true;
    texture->m_mipCount = mipChain ? FullMipCount(width, height) : 1;
    // A large drawing, such as a club's crest, is read back as an earlier run rasterised it: its colours are not
    // multiplied by their alpha, unlike those of a sprite of the same drawing.
    texture->m_drawing = [svg = std::move(svg), width, height]() -> std::optional<Bitmap> {
        // An SVG that cannot be decoded comes back as a bitmap without pixels, which becomes
        // nullopt here so that Realise can tell it from a picture.
        Bitmap bitmap = RasterCache::Instance().Rasterise(
            svg, width, height, [&] { return Bitmap::DecodeSvg(svg, width, height).value_or(Bitmap{}); }, "straight");
        if (bitmap.pixels.empty()) return std::nullopt;
        return bitmap;
    };
    g_memoryInUse += MemorySize(*texture);
    return texture;
}

Ref<Texture> Texture::FromRawData(int width, int height, eTextureFormat format, bool mipChain, std::string data) {
    const std::optional<std::size_t> size = TextureDataSize(width, height, format, mipChain);
    // Too little data is refused, and what lies beyond the last level is cut off below. With a mip
    // chain the data must already hold the smaller levels, as nothing here works them out.
    if (!size || data.size() < *size) return nullptr;

    // The bytes become its storage as they are: a large picture is not filled with zeros first, then copied over.
    struct Raw final : Texture {
        Raw(int width, int height, eTextureFormat format) : Texture(width, height, format, NoPixels()) {}
    };
    Ref<Texture> texture = Make<Raw>(width, height, format);
    texture->m_readable = true;
    texture->m_mipCount = mipChain ? FullMipCount(width, height) : 1;
    data.resize(*size);
    texture->m_data = std::move(data);
    g_memoryInUse += MemorySize(*texture);
    return texture;
}

// The levels lie one behind another, largest first: a 4x2 bitmap gives 8, 2 and 1 pixels, 44 bytes
// in all. The result is empty if the size is impossible or does not match the number of pixels.
std::string Texture::MipChainOf(const Bitmap& bitmap) {
    constexpr int channels = sizeof(Pixel);
    std::string data(TextureDataSize(bitmap.width, bitmap.height, eTextureFormat::RGBA32, true).value_or(0), '\0');
    if (data.empty() || bitmap.pixels.size() != static_cast<std::size_t>(bitmap.width) * bitmap.height) return {};
    std::memcpy(data.data(), bitmap.pixels.data(), bitmap.pixels.size() * sizeof(Pixel));
    char* source = data.data();
    for (int level = 0; level + 1 < FullMipCount(bitmap.width, bitmap.height); ++level) {
        const int width = LevelSide(bitmap.width, level), height = LevelSide(bitmap.height, level);
        char* target = source + static_cast<std::size_t>(width) * height * channels;
        Halve(source, width, height, channels, target);
        source = target;
    }
    return data;
}

// The functions that read, copy and halve pixels work on one byte a channel, so textures in other
// layouts are kept out here.
bool Texture::HasPixels() const {
    return m_readable && !m_writeOnly && TextureLayout::Of(m_format)->glType == GL_UNSIGNED_BYTE;
}

// The present copy stays in use until Bind drops it; the drawing is run only when the pixels are
// needed after that. It must give at least the texture's width and height, or Realise rejects it.
void Texture::RedrawWith(Drawing drawing) {
    Require(HasPixels() && m_format == eTextureFormat::RGBA32);
    m_drawing = std::move(drawing);
}

// Allows one level only, because later regions are written to level 0 on the GPU with no copy here
// from which to work out smaller ones. Realise comes first so that the present picture is there
// for the next Bind.
void Texture::MakeWriteOnly() {
    Require(HasPixels() && m_mipCount == 1);
    Realise();
    m_writeOnly = true;
}

Bitmap Texture::Pixels() const {
    Require(HasPixels());
    Realise();
    const int channels = TextureLayout::Of(m_format)->blockBytes;
    const int firstChannel = m_format == eTextureFormat::Alpha8 ? 3 : 0;

    // Starting from 255 fills in the channels that the format lacks: RGB24 gets full alpha, and
    // Alpha8 gets white with its byte copied to the fourth channel.
    Bitmap bitmap = Bitmap::Filled(m_width, m_height, Pixel(255));
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i)
        std::memcpy(&bitmap.pixels[i][firstChannel], &m_data[i * channels], channels);
    return bitmap;
}

void Texture::SetPixels(const Bitmap& bitmap) {
    Require(m_readable);
    m_drawing = nullptr;
    // The copy may have been dropped after an upload. With the drawing forgotten, Realise could
    // not bring it back, so WriteRegion needs new storage to write to.
    if (m_data.empty()) Allocate(bitmap.width, bitmap.height, eTextureFormat::RGBA32, m_mipCount > 1);
    if (bitmap.width != m_width || bitmap.height != m_height || m_format != eTextureFormat::RGBA32)
        Allocate(bitmap.width, bitmap.height, eTextureFormat::RGBA32, m_mipCount > 1);
    WriteRegion({0, 0, m_width, m_height},
                {reinterpret_cast<const std::uint8_t*>(bitmap.pixels.data()), bitmap.pixels.size() * sizeof(Pixel)});
}

const std::string& Texture::RawData() {
    Require(m_readable && !m_writeOnly);
    Realise();
    // Writing changes the first level alone; the smaller ones are brought up to date only when
    // somebody asks for them.
    if (m_mipsStale) RebuildMips();
    return m_data;
}

// Copies rows packed without gaps into the texture at the region's place. An empty region does
// nothing, and one that reaches outside or comes with too few bytes throws before any pixel
// changes.
void Texture::WriteRegion(const Gpu::PixelRect& region, std::span<const std::uint8_t> rows) {
    Require(m_writeOnly || HasPixels());
    // Must run while the drawing is still known: a write covers only part of the picture, and the
    // rest has to come from the drawing.
    Realise();
    const auto [x, y, width, height] = region;
    if (width <= 0 || height <= 0) return;
    m_drawing = nullptr;

    const std::size_t pixelSize = TextureLayout::Of(m_format)->blockBytes;
    const std::size_t rowSize = width * pixelSize;
    // Subtracting avoids the overflow that x + width could have. In a texture 8 wide, a region at
    // x = 5 may be 3 wide; with 4 it throws.
    if (x < 0 || y < 0 || width > m_width - x || height > m_height - y || rows.size() < rowSize * height)
        throw std::out_of_range("The region does not fit " + DebugName());
    // The flag puts a texture on the list once, however many writes follow before the next Bind.
    // One without a GL texture need not be listed, as its first Bind sends everything.
    if (m_texture && !std::exchange(m_awaitsSending, true)) Changed().emplace_back(this);
    ++m_version;
    if (m_writeOnly && m_data.empty()) {
        // The GPU holds the rest; this waits for the next draw.
        m_pendingRegions.push_back(
            {region, {rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(rowSize * height)}});
        return;
    }
    for (int row = 0; row < height; ++row)
        std::memcpy(&m_data[((y + row) * m_width + x) * pixelSize], &rows[row * rowSize], rowSize);

    m_cells.reset();
    // An end of 0 means that no row has changed. Otherwise the band grows to cover both writes:
    // rows 10 to 12 and then 40 to 44 make 10 to 45, with the end not included.
    m_firstChangedRow = m_endChangedRow > 0 ? std::min(m_firstChangedRow, y) : y;
    m_endChangedRow = std::max(m_endChangedRow, y + height);
    m_mipsStale = m_mipCount > 1;
}

// Brings the GPU's copy up to date and leaves the texture bound to this unit. The order counts:
// the opacity is judged while the pixels are still here, and the copy is dropped only after the
// uploads.
void Texture::Bind(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    const bool fresh = !m_texture;
    if (fresh) m_texture = Gpu::Name(Gpu::Name::eKind::Texture);
    glBindTexture(GL_TEXTURE_2D, *m_texture);

    if (fresh) {
        // A new GL texture has GL's default parameters, so what was applied to the last one no
        // longer holds.
        m_appliedSampling.reset();
        Realise();
        Upload();
        m_opaque = HoldsOnlyOpaquePixels();
    } else if (m_endChangedRow > 0) {
        UploadChangedRows();
        m_opaque = HoldsOnlyOpaquePixels();
    }
    m_endChangedRow = 0;
    // The bytes of pending regions are not looked at, so the texture can no longer be taken for
    // opaque.
    if (!m_pendingRegions.empty()) m_opaque = false;
    UploadPendingRegions();
    // Swapping with an empty string gives the memory back, which clear() need not do. A copy that
    // can be drawn again is dropped as well.
    if (!m_readable || m_writeOnly || m_drawing) std::string().swap(m_data);
    ApplySampling();
    m_awaitsSending = false;
}

void Texture::SendChanges() {
    // The list is emptied before the loop. Skipped are textures that are gone, those that a draw
    // has bound in the meantime, and those whose GL texture was given up, which upload in full at
    // their next Bind.
    for (const Handle<Texture>& texture : std::exchange(Changed(), {}))
        if (texture && texture->m_awaitsSending && texture->m_texture) texture->Bind(0);
}

std::string Texture::DebugName() const { return fmt::format("texture '{}'", name); }

// The memory is taken off the count by the same width, height, format and levels with which it was
// added. Clearing m_readable makes later reads throw.
void Texture::OnDestroy() {
    g_memoryInUse -= MemorySize(*this);
    m_texture = {};
    m_readable = false;
    std::string().swap(m_data);
    m_drawing = nullptr;
    std::vector<PendingRegion>().swap(m_pendingRegions);
    m_cells.reset();
}

// Tells which cells of the picture hold anything, so that empty ones can be left out. The result
// has no cells when the picture does not qualify or too little would be saved. It is kept until
// the pixels change.
const Texture::Cells& Texture::VisibleCells() const {
    if (m_cells) return *m_cells;
    // Stored before the checks, so that an early return keeps the empty answer too.
    m_cells.emplace();
    if (m_format != eTextureFormat::RGBA32 || !m_readable || m_writeOnly || !m_pendingRegions.empty() ||
        m_width < 2 * Cells::Side || m_height < 2 * Cells::Side)
        return *m_cells;
    Realise();
    const std::size_t pixels = static_cast<std::size_t>(m_width) * m_height;
    if (m_data.size() < pixels * sizeof(Pixel)) return *m_cells;

    // A filtered sample reaches a few texels around it, more on a smaller level: a cell shows if anything lies that
    // near it, so that nothing drawn in its neighbours' cells is lost at their edges.
    constexpr int kReach = 4;
    // Rounds up, so that a last cell which is only partly filled counts as well.
    Cells cells{.columns = (m_width + Cells::Side - 1) / Cells::Side,
                .rows = (m_height + Cells::Side - 1) / Cells::Side};
    // For each row of texels, whether each column of cells, widened by the reach, holds anything there.
    std::vector<bool> rowShows(static_cast<std::size_t>(m_height) * cells.columns);
    const auto* words = reinterpret_cast<const std::uint32_t*>(m_data.data());
    for (int y = 0; y < m_height; ++y) {
        const std::uint32_t* row = words + static_cast<std::size_t>(y) * m_width;
        for (int column = 0; column < cells.columns; ++column) {
            const int first = std::max(column * Cells::Side - kReach, 0);
            const int end = std::min((column + 1) * Cells::Side + kReach, m_width);
            // ORing the pixels together leaves the alpha byte at 0 only if it is 0 in all of them.
            std::uint32_t alpha = 0;
            for (int x = first; x < end; ++x) {
                std::uint32_t word;
                std::memcpy(&word, row + x, sizeof(word));
                alpha |= word;
            }
            // The alpha is the fourth byte of each pixel.
            rowShows[static_cast<std::size_t>(y) * cells.columns + column] = (alpha & 0xff000000u) != 0;
        }
    }
    cells.shows.resize(static_cast<std::size_t>(cells.columns) * cells.rows);
    std::size_t shown = 0;
    // Cells that are neighbours vertically share the rows within reach of both; the results for
    // each row are reused here instead of reading those texels again.
    for (int cellRow = 0; cellRow < cells.rows; ++cellRow) {
        const int first = std::max(cellRow * Cells::Side - kReach, 0);
        const int end = std::min((cellRow + 1) * Cells::Side + kReach, m_height);
        for (int column = 0; column < cells.columns; ++column) {
            bool shows = false;
            for (int y = first; y < end && !shows; ++y)
                shows = rowShows[static_cast<std::size_t>(y) * cells.columns + column];
            cells.shows[static_cast<std::size_t>(cellRow) * cells.columns + column] = shows;
            shown += shows;
        }
    }
    // Worth keeping only if at least a quarter of the cells are empty: of 16 cells, 12 shown give
    // 48 <= 48 and are kept, while 13 give 52 and are not.
    if (4 * shown <= 3 * cells.shows.size()) *m_cells = std::move(cells);
    return *m_cells;
}

// Expects a new GL texture to be bound, since storage made by glTexStorage2D cannot be given
// another size or format.
void Texture::Upload() {
    if (m_data.empty() && m_writeOnly) {
        // Its pixels were only ever on a GPU that has since gone: it starts again from nothing, as a new one would.
        m_pendingRegions.clear();
        m_data.assign(TextureDataSize(m_width, m_height, m_format, false).value_or(0), '\0');
    }
    if (m_data.empty()) return;
    // A software driver generates levels by drawing, and compiles the code for that afresh in each context, for each
    // format and for sides that are not powers of two: far longer than working the levels out here.
    if (m_mipsStale && Graphics::Device().isSoftware) RebuildMips();
    const TextureLayout& layout = *TextureLayout::Of(m_format);
    // Room for every level at once: sent a level at a time, a driver may make room for the first alone and move it
    // when the second comes.
    glTexStorage2D(GL_TEXTURE_2D, m_mipCount, layout.glInternalFormat, m_width, m_height);
    const char* data = m_data.data();
    // When the smaller levels are stale only the first is sent, and GL works out the others below.
    // The copy here stays marked as stale, because its own levels are still behind.
    for (int level = 0; level < (m_mipsStale ? 1 : m_mipCount); ++level) {
        const int width = LevelSide(m_width, level), height = LevelSide(m_height, level);
        const auto size = static_cast<GLsizei>(layout.LevelSize(width, height));
        if (layout.IsCompressed()) {
            glCompressedTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, layout.glInternalFormat, size, data);
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, layout.glFormat, layout.glType, data);
        }
        data += size;
    }
    if (m_mipsStale) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySwizzle(m_format);
    ++Gpu::Stats().textureUploads;
    if (glGetError() != GL_NO_ERROR) Log::Warning("This device cannot draw a texture of this size and format", this);
}

// Fills the empty storage by running the drawing, and does nothing if pixels are there or no
// drawing is known.
void Texture::Realise() const {
    if (!m_data.empty() || !m_drawing) return;
    const std::optional<Bitmap> bitmap = m_drawing();
    m_data.assign(TextureDataSize(m_width, m_height, m_format, m_mipCount > 1).value_or(0), '\0');
    if (!bitmap || bitmap->width < m_width || bitmap->height < m_height) {
        Log::Warning("The drawing is damaged", this);
        // Forgetting the drawing keeps it from being tried and reported again; the texture stays
        // at zeros.
        m_drawing = nullptr;
        return;
    }
    // The rasteriser may round a size up; the picture is the top left of what it made.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(&m_data[static_cast<std::size_t>(y) * m_width * sizeof(Pixel)],
                    &bitmap->At(0, bitmap->height - m_height + y), m_width * sizeof(Pixel));
    m_mipsStale = m_mipCount > 1;
}

// Looks at the first level only. In doubt the answer is false, as for other formats with alpha or
// when the pixels are not here.
bool Texture::HoldsOnlyOpaquePixels() const {
    if (m_format == eTextureFormat::RGB24 || m_format == eTextureFormat::RGB565) return true;
    const std::size_t pixels = static_cast<std::size_t>(m_width) * m_height;
    if (m_format != eTextureFormat::RGBA32 || m_data.size() < pixels * sizeof(Pixel)) return false;
    // A row at a time, so that a picture with any transparency, which mostly has it at its edges, is soon known.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_data.data());
    for (std::size_t row = 0; row < pixels; row += m_width) {
        std::uint8_t alpha = 255;
        // ANDing keeps 255 only if each alpha in the row is 255; a single 254 leaves 254.
        for (std::size_t i = row; i < row + m_width; ++i) alpha &= bytes[i * sizeof(Pixel) + 3];
        if (alpha != 255) return false;
    }
    return true;
}

void Texture::Require(bool possible) const {
    if (!possible) throw std::logic_error(fmt::format("The pixels of {} cannot be read or written", DebugName()));
}

// Gives the texture new storage filled with zeros. An impossible size throws before anything has
// changed.
void Texture::Allocate(int width, int height, eTextureFormat format, bool mipChain) {
    const std::optional<std::size_t> size = TextureDataSize(width, height, format, mipChain);
    if (!size)
        throw std::invalid_argument(
            fmt::format("No texture can be {}x{} in format {}", width, height, static_cast<int>(format)));

    // Adds just the difference between the new size and the old, so it must come before the fields
    // below are set.
    g_memoryInUse += static_cast<std::int64_t>(*size) - MemorySize(*this);
    m_width = width;
    m_height = height;
    m_format = format;
    m_mipCount = mipChain ? FullMipCount(width, height) : 1;
    m_data.assign(*size, '\0');
    ++m_version;
    m_pendingRegions.clear();
    m_cells.reset();
    // The old GL texture has fixed storage of the former shape; dropping it makes the next Bind
    // create one and upload in full.
    m_texture = {};
}

void Texture::UploadPendingRegions() {
    if (m_pendingRegions.empty()) return;
    const TextureLayout& layout = *TextureLayout::Of(m_format);
    // Sent in the order of writing, so that where regions overlap the later one wins. GL has taken
    // the bytes when each call returns, and they can be freed afterwards.
    for (const auto& [region, rows] : m_pendingRegions)
        glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, layout.glFormat,
                        layout.glType, rows.data());
    std::vector<PendingRegion>().swap(m_pendingRegions);
    ++Gpu::Stats().textureUploads;
}

// Works out each level from the one before it, overwriting them in place, so the first level must
// be complete. It suits only formats of one byte a channel, which is what Halve reads.
void Texture::RebuildMips() {
    const TextureLayout& layout = *TextureLayout::Of(m_format);
    char* source = m_data.data();
    for (int level = 0; level + 1 < m_mipCount; ++level) {
        const int width = LevelSide(m_width, level), height = LevelSide(m_height, level);
        char* target = source + layout.LevelSize(width, height);
        Halve(source, width, height, layout.blockBytes, target);
        source = target;
    }
    m_mipsStale = false;
}

void Texture::UploadChangedRows() {
    const TextureLayout& layout = *TextureLayout::Of(m_format);
    // Whole rows are sent even if a narrower region was written, because they lie in one piece in
    // memory.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, m_firstChangedRow, m_width, m_endChangedRow - m_firstChangedRow,
                    layout.glFormat, layout.glType, &m_data[m_firstChangedRow * layout.LevelSize(m_width, 1)]);
    if (m_mipCount > 1 && Graphics::Device().isSoftware) {
        RebuildMips();
        const char* data = m_data.data() + layout.LevelSize(m_width, m_height);
        for (int level = 1; level < m_mipCount; ++level) {
            const int width = LevelSide(m_width, level), height = LevelSide(m_height, level);
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, layout.glFormat, layout.glType, data);
            data += layout.LevelSize(width, height);
        }
    } else if (m_mipCount > 1) {
        // GL generates levels from the base level on, which ApplySampling may have set above 0. It
        // must be 0 for the changed rows to count, and the reset below makes ApplySampling put the
        // right one back.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glGenerateMipmap(GL_TEXTURE_2D);
        m_appliedSampling.reset();
    }
    ++Gpu::Stats().textureUploads;
}

void Texture::ApplySampling() {
    const RenderSettings& settings = RenderSettings::Get();
    const bool mipChain = m_mipCount > 1;
    // The limit skips the largest levels, but at least the smallest stays: a limit of 2 on a
    // texture with a single level gives 0.
    m_sampling.firstLevel = std::clamp(settings.textureMipmapLimit, 0, m_mipCount - 1);
    m_sampling.anisotropic = mipChain && settings.anisotropicFiltering != eAnisotropicFiltering::Disable;
    // The render settings can change between frames, so they are read at each Bind, but GL is
    // called only when the outcome differs from what this texture already has.
    if (m_appliedSampling == m_sampling) return;
    m_appliedSampling = m_sampling;

    const GLint wrap = m_sampling.wrap == eWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter(m_sampling.filter, mipChain));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, MinFilter(m_sampling.filter, false));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, m_sampling.firstLevel);
    const Graphics::DeviceInfo& device = Graphics::Device();
    if (!device.isSoftware && device.HasExtension("GL_EXT_texture_filter_anisotropic"))
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, m_sampling.anisotropic ? MaxAnisotropy : 1);
}

}  // namespace Engine
