#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "engine/ui/draw/UiMesh.h"

namespace Engine {

class Font;
struct Bitmap;

/// The texture pages that glyphs and small sprites share, so that they share draws too. Pictures are only ever added;
/// when there are too many, all are dropped between two frames and those still in use are drawn again.
class UiAtlas {
public:
    static constexpr int kMaxSide = 512;  ///< Of one picture.

    struct Glyph {
        TextureRegion region;
        Rect pixels;  ///< From the pen.
    };

    static UiAtlas& Instance();

    TextureRegion Add(const Bitmap& premultiplied);
    /// `shift` is the fraction of a pixel by which the pen stands right of a pixel's edge.
    const Glyph& FindGlyph(const Font& font, std::uint32_t index, float pixelSize, float shift, bool italic);

    void DropAllIfFull();
    /// Changes when earlier regions stop being valid.
    int Generation() const { return m_generation; }

private:
    struct Shelf {
        std::size_t page = 0;
        int y = 0;
        int height = 0;
        int usedWidth = 0;
    };

    Shelf& ShelfFor(int width, int height);

    std::vector<Ref<Texture>> m_pages;
    std::vector<Shelf> m_shelves;
    std::map<std::tuple<int, std::uint32_t, int, int, bool>, Glyph> m_glyphs;
    int m_generation = 0;
};

}  // namespace Engine
