#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/text/Font.h"
#include "engine/ui/text/RichText.h"

namespace Engine {

/// A text turned into one long row of glyphs, in ems, ready to be broken into lines at any size and width.
struct ShapedText {
    enum class eKind { Letter, Hyphen, Space, LineFeed };

    struct Glyph : ShapedGlyph {
        const Font* font = nullptr;
        TextStyle style;
        eKind kind = eKind::Letter;

        bool IsBlank() const { return kind == eKind::Space || kind == eKind::LineFeed; }
    };

    /// `fontSize` only gives `<size>` tags their proportion. `letterSpacing` is in ems.
    static ShapedText Shape(std::string_view text, eFont font, float fontSize, bool richText, float letterSpacing = 0);

    const Font* font = nullptr;
    std::size_t sourceLength = 0;
    std::vector<Glyph> glyphs;
};

}  // namespace Engine
