#include "engine/ui/draw/UiAtlas.h"

#include "engine/core/Global.h"
#include "engine/render/Texture.h"
#include "engine/ui/text/Font.h"

namespace Engine {
namespace {

// Small pages, so that the driver holds little more than the pictures fill; all are dropped past twelve million pixels.
constexpr int kPageSide = 1024;
constexpr std::size_t kMaxPages = 12;
constexpr int kGutter = 2;  ///< Empty pixels between pictures, which filtering reads.
constexpr int kShelfStep = 8;
constexpr float kSubpixelSteps = 4;

Global<UiAtlas> g_atlas;

/// With an empty pixel all round, so that the edges stay smooth when the glyph is turned or scaled.
Bitmap WhiteBitmap(const GlyphBitmap& glyph) {
    Bitmap bitmap{glyph.width + 2, glyph.height + 2, {}};
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.height, Pixel(0));
    auto coverage = glyph.coverage.begin();
    for (int y = glyph.height; y > 0; --y) {
        for (int x = 1; x <= glyph.width; ++x) bitmap.At(x, y) = Pixel(*coverage++);
    }
    return bitmap;
}

}  // namespace

UiAtlas& UiAtlas::Instance() { return *g_atlas; }

TextureRegion UiAtlas::Add(const Bitmap& premultiplied) {
    const int width = premultiplied.width;
    const int height = premultiplied.height;
    Shelf& shelf = ShelfFor(width + kGutter, height + kGutter);
    const Gpu::PixelRect place{shelf.usedWidth + kGutter, shelf.y + kGutter, width, height};
    shelf.usedWidth += width + kGutter;

    const Ref<Texture>& page = m_pages[shelf.page];
    page->WriteRegion(place, {&premultiplied.pixels.front().r, premultiplied.pixels.size() * sizeof(Pixel)});
    const glm::vec4 uv = glm::vec4(place.x, place.y, width, height) / static_cast<float>(kPageSide);
    return {page, {uv.x, uv.y, uv.z, uv.w}, true};
}

UiAtlas::Shelf& UiAtlas::ShelfFor(int width, int height) {
    height = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
    for (Shelf& shelf : m_shelves) {
        if (shelf.height == height && shelf.usedWidth + width < kPageSide) return shelf;
    }
    int y = m_shelves.empty() ? kPageSide : m_shelves.back().y + m_shelves.back().height;
    if (y + height >= kPageSide) {
        m_pages.push_back(Make<Texture>(kPageSide, kPageSide, eTextureFormat::RGBA32, false));
        // A page is large, and only ever written: once drawn, only the GPU keeps it.
        m_pages.back()->MakeWriteOnly();
        y = 0;
    }
    m_shelves.push_back({m_pages.size() - 1, y, height, 0});
    return m_shelves.back();
}

const UiAtlas::Glyph& UiAtlas::FindGlyph(const Font& font, std::uint32_t index, float pixelSize, float shift,
                                         bool italic) {
    const int sizeSteps = RoundToInt(pixelSize * kSubpixelSteps);
    const int shiftSteps = RoundToInt(shift * kSubpixelSteps);
    const auto [entry, isNew] =
        m_glyphs.try_emplace({static_cast<int>(font.Id()), index, sizeSteps, shiftSteps, italic});
    Glyph& glyph = entry->second;
    if (!isNew) return glyph;

    const GlyphBitmap bitmap = font.Rasterise(index, static_cast<float>(sizeSteps) / kSubpixelSteps,
                                              static_cast<float>(shiftSteps) / kSubpixelSteps, italic);
    if (bitmap.coverage.empty()) return glyph;
    const glm::vec4 box(bitmap.left - 1, bitmap.top - bitmap.height - 1, bitmap.width + 2, bitmap.height + 2);
    glyph = {Add(WhiteBitmap(bitmap)), {box.x, box.y, box.z, box.w}};
    return glyph;
}

void UiAtlas::DropAllIfFull() {
    if (m_pages.size() <= kMaxPages) return;
    m_pages.clear();
    m_shelves.clear();
    m_glyphs.clear();
    ++m_generation;
}

}  // namespace Engine
