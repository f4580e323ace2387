#include "engine/ui/text/ShapedText.h"

#include <unicode/utf8.h>

#include <functional>
#include <string>
#include <unordered_map>

namespace Engine {
namespace {

using eKind = ShapedText::eKind;

constexpr float kInlineIconScale = 1.45f;  ///< Of the height of a capital; icons have a wide margin built in.

eKind KindOf(char firstByte) {
    switch (firstByte) {
        case '\n': return eKind::LineFeed;
        case ' ': return eKind::Space;
        case '-': return eKind::Hyphen;
        default: return eKind::Letter;
    }
}

class Shaper {
public:
    Shaper(std::string_view text, float letterSpacing, ShapedText& result)
        : m_text(text), m_letterSpacing(letterSpacing), m_result(result) {}

    void Add(const TextSpan& span) {
        if (span.isIcon) return AddInlineIcon(span);
        const bool emboldens = span.style.bold && m_result.font->Id() < eFont::Bold;
        const Font& wanted = emboldens ? Font::Get(eFont::Bold) : *m_result.font;

        const Font* runFont = &wanted;
        std::size_t runBegin = span.begin;
        for (std::size_t next = span.begin; next < span.end;) {
            const std::size_t position = next;
            UChar32 character = 0;
            // The increments are inside ICU's decoding macro, where && keeps them in order.
            // NOLINTNEXTLINE(bugprone-inc-dec-in-conditions)
            U8_NEXT_OR_FFFD(reinterpret_cast<const std::uint8_t*>(m_text.data()), next, span.end, character);
            const Font& font = FontFor(static_cast<char32_t>(character), wanted);
            if (&font == runFont) continue;
            AddRun(runBegin, position, *runFont, span.style);
            runBegin = position;
            runFont = &font;
        }
        AddRun(runBegin, span.end, *runFont, span.style);
    }

private:
    /// The display face has few characters; the sentence face fills in for it.
    static const Font& FontFor(char32_t character, const Font& wanted) {
        return wanted.Id() != eFont::Display || wanted.Has(character) ? wanted : Font::Get(eFont::Strong);
    }

    void AddRun(std::size_t begin, std::size_t end, const Font& font, const TextStyle& style) {
        for (ShapedGlyph glyph : font.Shape(m_text.substr(begin, end - begin))) {
            glyph.source += begin;
            const char firstByte = m_text[glyph.source];
            if (firstByte == '\r') continue;
            const eKind kind = firstByte == '\t' ? eKind::Space : KindOf(firstByte);
            glyph.advance = kind == eKind::LineFeed ? 0 : (glyph.advance + m_letterSpacing) * style.scale;
            glyph.offsetX *= style.scale;
            glyph.offsetY *= style.scale;
            m_result.glyphs.push_back({glyph, &font, style, kind});
        }
    }

    void AddInlineIcon(const TextSpan& span) {
        const Font& icons = Font::Get(eFont::Icons);
        std::vector<ShapedGlyph> glyphs = icons.Shape(m_text.substr(span.begin, span.end - span.begin));
        if (glyphs.size() != 1) return;
        const float capHeight = m_result.font->CapHeight() * span.style.scale;
        const TextStyle style{.color = span.style.color, .scale = capHeight * kInlineIconScale};
        const ShapedGlyph glyph{glyphs[0].index, m_text.rfind('<', span.begin), style.scale, 0,
                                (capHeight - style.scale) / 2};
        m_result.glyphs.push_back({glyph, &icons, style, eKind::Letter});
    }

    std::string_view m_text;
    float m_letterSpacing;
    ShapedText& m_result;
};

/// What a shape depends on.
struct ShapeKey {
    std::string text;
    eFont font;
    float fontSize;
    bool richText;
    float letterSpacing;

    bool operator==(const ShapeKey&) const = default;
};

struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& key) const {
        std::size_t hash = std::hash<std::string_view>()(key.text);
        for (const std::size_t part : {std::hash<int>()(static_cast<int>(key.font)), std::hash<float>()(key.fontSize),
                                       std::hash<bool>()(key.richText), std::hash<float>()(key.letterSpacing)})
            hash = hash * 31 + part;
        return hash;
    }
};

ShapedText ShapeAnew(std::string_view text, eFont font, float fontSize, bool richText, float letterSpacing) {
    ShapedText result{&Font::Get(font), text.size(), {}};
    Shaper shaper(text, letterSpacing, result);
    for (const TextSpan& span : richText ? ParseRichText(text, fontSize) : std::vector{TextSpan{0, text.size(), {}}})
        shaper.Add(span);
    return result;
}

}  // namespace

ShapedText ShapedText::Shape(std::string_view text, eFont font, float fontSize, bool richText, float letterSpacing) {
    // The same texts come back again and again, a clock's seconds, a match's commentary, the labels of each screen,
    // and shaping is the dear part of showing one. Fonts never change once open, so a shape depends on its arguments
    // alone, but for the theme's colours that tags may name: a text with a tag is shaped anew each time.
    if (richText && text.find('<') != std::string_view::npos)
        return ShapeAnew(text, font, fontSize, richText, letterSpacing);
    constexpr std::size_t kKept = 2048;
    thread_local std::unordered_map<ShapeKey, ShapedText, ShapeKeyHash> shapes;
    // Without tags, the size gives nothing its proportion.
    ShapeKey key{std::string(text), font, 0, richText, letterSpacing};
    if (const auto found = shapes.find(key); found != shapes.end()) return found->second;
    if (shapes.size() >= kKept) shapes.clear();
    return shapes.emplace(std::move(key), ShapeAnew(text, font, fontSize, richText, letterSpacing)).first->second;
}

}  // namespace Engine
