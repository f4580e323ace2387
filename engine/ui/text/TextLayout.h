#pragma once

#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/text/ShapedText.h"

namespace Engine {

/// The room that a text is given, and what to do when it is not enough.
struct TextFrame {
    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

    Vector2 size{kUnbounded};
    float fontSize = 16;
    float minFontSize = kUnbounded;  ///< The text shrinks as far as this to fit.
    float lineSpacing = 1;
    Vector2 alignment{0};  ///< From (0, 0), top left, to (1, 1). Must be 0 on an unbounded axis.
    bool wrap = false;
    bool ellipsis = false;  ///< What still does not fit is cut off and marked.
    int maxLines = 0;       ///< 0 is any number.

    bool operator==(const TextFrame&) const = default;
};

/// Shaped text broken into lines and placed in a frame. Positions run right and down from the frame's top left.
class TextLayout {
public:
    struct Line {
        std::size_t source = 0;     ///< Byte offset of its first character.
        std::size_t sourceEnd = 0;  ///< Where a caret at its end stands.
        float left = 0;
        float top = 0;
        float width = 0;  ///< Without trailing spaces.
        float height = 0;
        float baseline = 0;
        std::vector<ShapedText::Glyph> glyphs;
    };

    TextLayout() = default;
    TextLayout(const ShapedText& text, const TextFrame& frame);

    /// Never empty once laid out: an empty text has one empty line.
    const std::vector<Line>& Lines() const { return m_lines; }
    /// The size that the text was set in, after any shrinking.
    float FontSize() const { return m_fontSize; }
    Vector2 Size() const;
    bool IsTruncated() const { return m_truncated; }

    const Line& LineOf(std::size_t source) const;
    /// The x of a caret before the character at that byte offset.
    float CaretX(std::size_t source) const;
    /// The byte offset of the caret position nearest to a point.
    std::size_t SourceAt(Vector2 point) const;

private:
    void Break(const ShapedText& text, const TextFrame& frame, float fontSize);
    void AddLine(const ShapedText& text, const TextFrame& frame, std::size_t begin, std::size_t end);
    void Shrink(const ShapedText& text, const TextFrame& frame);
    void Truncate(const ShapedText& text, const TextFrame& frame);
    void AppendEllipsis(Line& line, const Font& font, float width);
    void Align(const TextFrame& frame);
    std::size_t LinesThatFit(const TextFrame& frame) const;
    bool Fits(const TextFrame& frame) const;

    std::vector<Line> m_lines;
    float m_fontSize = 0;
    bool m_splitsWord = false;
    bool m_truncated = false;
};

}  // namespace Engine
