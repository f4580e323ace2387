/*
 * Breaks one row of shaped glyphs into lines and places them in a frame. The constructor's stages
 * run in a fixed order: Break at the full size, Shrink if that does not fit, Truncate what still
 * overflows, then Align, which moves lines from offsets within the text to positions in the frame.
 * Break starts from an empty list of lines, so Shrink can try one size after another. Advances
 * stay in ems and are multiplied by m_fontSize wherever pixels are needed.
 */
#include "engine/ui/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

using eKind = ShapedText::eKind;
using Glyph = ShapedText::Glyph;

/// A text given exactly its preferred size must fit, whatever rounding the layout did on the way.
constexpr float kTolerance = 0.05f;

/// In ems, without trailing spaces.
float VisibleWidth(const std::vector<Glyph>& glyphs) {
    float pen = 0;
    float width = 0;
    for (const Glyph& glyph : glyphs) {
        pen += glyph.advance;
        // Inner blanks count once a visible glyph follows them; trailing ones never reach `width`.
        if (!glyph.IsBlank()) width = pen;
    }
    return width;
}

struct LineEnd {
    std::size_t glyph = 0;
    bool splitsWord = false;
};

// Returns one past the line's last glyph. For "ab cd" with glyphs 1 em wide and room for 4, the d
// overflows while lastBreak is 3, so the line is "ab " and the next starts at c. A word with no
// break before the overflow is split.
LineEnd FindLineEnd(const std::vector<Glyph>& glyphs, std::size_t begin, float maxEms) {
    float pen = 0;
    std::size_t lastBreak = begin;
    for (std::size_t i = begin; i < glyphs.size(); ++i) {
        const Glyph& glyph = glyphs[i];
        if (glyph.kind == eKind::LineFeed) return {i + 1};
        pen += glyph.advance;
        // `i > begin` keeps at least one glyph on every line, without which Break would never
        // advance. Blanks may hang over the edge, and glyphs without an advance stay with the one
        // before them.
        if (pen > maxEms && i > begin && !glyph.IsBlank() && glyph.advance > 0)
            return lastBreak > begin ? LineEnd{lastBreak} : LineEnd{i, true};
        // A hyphen that starts a word is a minus sign.
        const bool joinsWords = glyph.kind == eKind::Hyphen && i > begin && !glyphs[i - 1].IsBlank();
        if (glyph.kind == eKind::Space || joinsWords) lastBreak = i + 1;
    }
    return {glyphs.size()};
}

}  // namespace

TextLayout::TextLayout(const ShapedText& text, const TextFrame& frame) {
    Break(text, frame, frame.fontSize);
    // minFontSize is infinite by default, so text shrinks only where the frame asks for it. A
    // split word is reason enough, even if the lines fit.
    if (frame.minFontSize < frame.fontSize && (m_splitsWord || !Fits(frame))) Shrink(text, frame);
    if (frame.ellipsis && !Fits(frame)) Truncate(text, frame);
    Align(frame);
}

void TextLayout::Break(const ShapedText& text, const TextFrame& frame, float fontSize) {
    m_lines.clear();
    m_fontSize = fontSize;
    m_splitsWord = false;
    const std::vector<Glyph>& glyphs = text.glyphs;
    const float maxEms = frame.wrap ? (frame.size.x + kTolerance) / fontSize : TextFrame::kUnbounded;
    for (std::size_t begin = 0; begin < glyphs.size();) {
        const LineEnd end = FindLineEnd(glyphs, begin, maxEms);
        m_splitsWord |= end.splitsWord;
        AddLine(text, frame, begin, end.glyph);
        begin = end.glyph;
    }
    // An empty text, or one that ends in a line feed, gets an empty last line: "a\n" has two.
    if (glyphs.empty() || glyphs.back().kind == eKind::LineFeed) AddLine(text, frame, glyphs.size(), glyphs.size());
}

void TextLayout::AddLine(const ShapedText& text, const TextFrame& frame, std::size_t begin, std::size_t end) {
    const auto sourceOf = [&](std::size_t i) {
        return i < text.glyphs.size() ? text.glyphs[i].source : text.sourceLength;
    };
    Line line;
    line.glyphs.assign(text.glyphs.data() + begin, text.glyphs.data() + end);
    // Where a line breaks at a blank, its caret end lies before that blank, as the place after it
    // belongs to the next line. A trailing space at the end of the text has no next line, so the
    // caret goes after it.
    const bool endsInBreak = end > begin && (text.glyphs[end - 1].kind == eKind::LineFeed ||
                                             (end < text.glyphs.size() && text.glyphs[end - 1].IsBlank()));
    // The first line starts at 0 even if its first glyph comes later, say after a tag, so that
    // LineOf finds a line for every offset.
    line.source = m_lines.empty() ? 0 : sourceOf(begin);
    line.sourceEnd = sourceOf(endsInBreak ? end - 1 : end);

    float scale = 0;
    for (const Glyph& glyph : line.glyphs) {
        // Inline icons do not make a line taller; icons count only when the text itself is set in
        // their font.
        if (glyph.font == text.font || glyph.font->Id() != eFont::Icons) scale = std::max(scale, glyph.style.scale);
    }
    const float size = m_fontSize * (scale > 0 ? scale : 1);
    line.width = VisibleWidth(line.glyphs) * m_fontSize;
    line.height = text.font->LineHeight() * size;
    // Puts the capitals in the middle: with a height of 26 and capitals of 14, the baseline is at
    // 20, which leaves 6 above and below.
    line.baseline = (line.height + text.font->CapHeight() * size) / 2;
    if (!m_lines.empty()) line.top = m_lines.back().top + m_lines.back().height * frame.lineSpacing;
    m_lines.push_back(std::move(line));
}

// Halves the range of whole sizes between the minimum and the full size. From 10 to 16, where 13
// is the largest that fits, it tries 13, then 14, and settles on 13. The minimum is used even if
// it does not fit.
void TextLayout::Shrink(const ShapedText& text, const TextFrame& frame) {
    float smallest = std::max(std::ceil(frame.minFontSize), 1.0f);
    float tooLarge = std::ceil(frame.fontSize);
    while (tooLarge - smallest > 1) {
        const float size = std::floor((smallest + tooLarge) / 2);
        Break(text, frame, size);
        (!m_splitsWord && Fits(frame) ? smallest : tooLarge) = size;
    }
    // The last size tried may have been too large, so the lines are built once more.
    Break(text, frame, smallest);
}

// Compares tops with the frame's height, so it must run before Align moves them.
std::size_t TextLayout::LinesThatFit(const TextFrame& frame) const {
    // The first line always stays, however low the frame.
    std::size_t count = 1;
    while (count < m_lines.size() && m_lines[count].top + m_lines[count].height <= frame.size.y + kTolerance) ++count;
    return frame.maxLines > 0 ? std::min(count, static_cast<std::size_t>(frame.maxLines)) : count;
}

bool TextLayout::Fits(const TextFrame& frame) const {
    const Vector2 size = Size();
    return size.x <= frame.size.x + kTolerance && size.y <= frame.size.y + kTolerance &&
           LinesThatFit(frame) == m_lines.size();
}

void TextLayout::Truncate(const ShapedText& text, const TextFrame& frame) {
    const std::size_t count = LinesThatFit(frame);
    const bool dropsLines = count < m_lines.size();
    m_lines.resize(count);
    for (Line& line : m_lines) {
        // Each line that is too wide is cut by itself; the last one kept is also marked when lines
        // after it were dropped, however short it is.
        if (line.width > frame.size.x + kTolerance || (dropsLines && &line == &m_lines.back()))
            AppendEllipsis(line, *text.font, frame.size.x);
    }
}

// Keeps as many whole glyphs as leave room for the mark, without blanks before it. If not even the
// mark fits, it stands alone.
void TextLayout::AppendEllipsis(Line& line, const Font& font, float width) {
    Glyph ellipsis{font.Shape("…").at(0), &font, line.glyphs.empty() ? TextStyle{} : line.glyphs.back().style};
    ellipsis.advance *= ellipsis.style.scale;
    const float room = (width + kTolerance) / m_fontSize - ellipsis.advance;
    float pen = 0;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
        pen += line.glyphs[i].advance;
        if (pen > room) break;
        if (!line.glyphs[i].IsBlank()) kept = i + 1;
    }
    // The mark stands for the first glyph cut, so a point on its left half leads the caret to
    // where the text was cut.
    ellipsis.source = kept < line.glyphs.size() ? line.glyphs[kept].source : line.sourceEnd;
    line.glyphs.resize(kept);
    line.glyphs.push_back(ellipsis);
    line.width = VisibleWidth(line.glyphs) * m_fontSize;
    m_truncated = true;
}

void TextLayout::Align(const TextFrame& frame) {
    // An unbounded axis has infinite room to spare, and infinity times 0 is not a number, hence
    // the separate case for 0.
    const auto offset = [](float spare, float alignment) { return alignment == 0 ? 0 : spare * alignment; };
    const float top = offset(frame.size.y - Size().y, frame.alignment.y);
    for (Line& line : m_lines) {
        line.left = offset(frame.size.x - line.width, frame.alignment.x);
        line.top += top;
        // Until now the baseline was relative to its own line, so `top` must be final before it is
        // added.
        line.baseline += line.top;
    }
}

Vector2 TextLayout::Size() const {
    if (m_lines.empty()) return Vector2(0);
    return {std::ranges::max_element(m_lines, {}, &Line::width)->width,
            m_lines.back().top + m_lines.back().height - m_lines.front().top};
}

// Finds the last line that starts at or before the offset. Stepping back is valid because the
// first line starts at 0, but there must be a line: a default-constructed layout cannot be asked.
const TextLayout::Line& TextLayout::LineOf(std::size_t source) const {
    return *std::prev(std::ranges::upper_bound(m_lines, source, {}, &Line::source));
}

// Glyphs count whole, so an offset inside a ligature puts the caret after it.
float TextLayout::CaretX(std::size_t source) const {
    const Line& line = LineOf(source);
    float x = line.left;
    for (const Glyph& glyph : line.glyphs) {
        if (glyph.source < source) x += glyph.advance * m_fontSize;
    }
    return x;
}

// A point above the first line takes the first, and one below the last takes the last. Within a
// line, the left half of a glyph gives the caret before it and the right half the one after.
std::size_t TextLayout::SourceAt(Vector2 point) const {
    const auto below = std::ranges::upper_bound(m_lines, point.y, {}, &Line::top);
    const Line& line = below == m_lines.begin() ? *below : *std::prev(below);
    float x = line.left;
    for (const Glyph& glyph : line.glyphs) {
        const float advance = glyph.advance * m_fontSize;
        if (point.x < x + advance / 2) return glyph.source;
        x += advance;
    }
    return line.sourceEnd;
}

}  // namespace Engine
