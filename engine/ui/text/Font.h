#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Enum.h"

namespace Engine {

/// Body to Bold are weights of the sentence face; Display is the condensed face of headings and numbers.
/// In Icons, the name of a Material icon spells that icon.
ENGINE_ENUM(eFont, Body, Strong, Bold, Display, Icons);

/// A glyph chosen and positioned by the shaper. Lengths are in ems.
struct ShapedGlyph {
    std::uint32_t index = 0;  ///< In the font; 0 when it lacks the character.
    std::size_t source = 0;   ///< Byte offset of the first character that it stands for.
    float advance = 0;
    float offsetX = 0;
    float offsetY = 0;
};

/// Coverage of one glyph, top row first. `left` and `top` lead from the pen to its top left pixel, y up.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> coverage;
};

/// One of the built-in typefaces, opened on first use. Shaping is unhinted, so text measures the same at every
/// resolution and with no display at all.
class Font {
public:
    static const Font& Get(eFont id);

    explicit Font(eFont id);
    ~Font();

    eFont Id() const { return m_id; }
    bool Has(char32_t character) const;
    std::vector<ShapedGlyph> Shape(std::string_view text) const;
    /// `shift` moves the outline right by a fraction of a pixel.
    GlyphBitmap Rasterise(std::uint32_t glyph, float pixelSize, float shift, bool italic) const;

    /// In ems. Lines are centred on their capitals, so a label sits in the optical middle of its rectangle.
    float CapHeight() const { return m_capHeight; }
    float LineHeight() const;

private:
    struct Face;

    eFont m_id;
    std::unique_ptr<Face> m_face;
    float m_capHeight = 1;
};

}  // namespace Engine
