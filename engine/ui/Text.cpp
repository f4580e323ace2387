/*
 * Turns a string into glyph quads in three steps: shaping, layout within a frame, and the mesh.
 * Shaping happens on demand and is kept until the text or its font settings change. Three layouts
 * are kept beside it, for the current rectangle, for its width with free height, and for no bounds
 * at all; each is redone when its frame differs. The preferred sizes, caret functions and mesh all
 * read these, and Reshape discards them together.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/ui/draw/UiAtlas.h"

namespace Engine {
namespace {

constexpr float kUnbounded = TextFrame::kUnbounded;
constexpr float kMaxGlyphPixels = 360;         ///< Larger glyphs are stretched, so that each fits the atlas.
constexpr float kMaxSubpixelGlyphPixels = 48;  ///< Above this, nobody sees a glyph stand half a pixel off.

/// `pen` is in pixels from `origin`, which lies on a pixel's corner.
void AddGlyph(UiMesh& mesh, const ShapedText::Glyph& glyph, float pixelSize, Vector2 pen, Vector2 origin,
              float pixelScale, Color color) {
    // Small glyphs stand on quarter pixels, so that spacing stays even; icons and large glyphs
    // stand on whole ones.
    const bool subpixel = pixelSize <= kMaxSubpixelGlyphPixels && glyph.font->Id() != eFont::Icons;
    const float x = subpixel ? std::round(pen.x * 4) / 4 : std::round(pen.x);
    // The whole part places the quad and the rest selects the picture: 10.3 rounds to 10.25,
    // giving corner 10 and shift 0.25, while 10.9 rounds to 11 with no shift.
    const Vector2 corner(std::floor(x), std::round(pen.y));
    const float rasterSize = std::min(pixelSize, kMaxGlyphPixels);
    const UiAtlas::Glyph& picture =
        UiAtlas::Instance().FindGlyph(*glyph.font, glyph.index, rasterSize, x - corner.x, glyph.style.italic);
    if (!picture.region.texture) return;

    const auto place = [&](Vector2 pixels) {
        // The picture is measured at its raster size, so a glyph of 720 pixels drawn from one of
        // 360 is doubled here before pixels become units.
        return origin + (corner + pixels * (pixelSize / rasterSize)) / pixelScale;
    };
    // A colour from a tag replaces the label's, but its alpha is multiplied by the label's, so a
    // faded label fades all its glyphs.
    if (glyph.style.color) color = glyph.style.color->WithAlpha(glyph.style.color->a * color.a);
    mesh.push_back(
        UiQuad::Of(Rect::FromCorners(place(picture.pixels.Min()), place(picture.pixels.Max())), picture.region, color));
}

}  // namespace

ENGINE_REGISTER(Text);

void Text::Describe(Type<Text>& type) {
    type.Base<Graphic>()
        .Property("m_text", &Text::GetText, &Text::SetText)
        .Property("m_font", &Text::GetFont, &Text::SetFont)
        .Property("m_fontSize", &Text::FontSize, &Text::SetFontSize)
        .Property("m_richText", &Text::RichText, &Text::SetRichText)
        .Property("m_letterSpacing", &Text::LetterSpacing, &Text::SetLetterSpacing)
        .Property("m_alignment", &Text::Alignment, &Text::SetAlignment)
        .Property("m_lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
        .Property("m_wrap", &Text::Wrap, &Text::SetWrap)
        .Property("m_minFontSize", &Text::MinFontSize, &Text::SetMinFontSize)
        .Property("m_ellipsis", &Text::Ellipsis, &Text::SetEllipsis)
        .Property("m_excerpt", &Text::Excerpt, &Text::SetExcerpt)
        .Property("m_maxLines", &Text::MaxLines, &Text::SetMaxLines);
}

const ShapedText& Text::Shaped() const {
    if (m_shaped) return *m_shaped;
    m_shaped = ShapedText::Shape(m_text, m_font, m_fontSize, m_richText, m_letterSpacing);
    // In the icon font the text is an icon's name, which should shape to a single glyph; more of
    // them mean that no icon matched.
    if (m_font == eFont::Icons && m_shaped->glyphs.size() > 1) Log::Error("There is no icon called " + m_text, this);
    return *m_shaped;
}

TextFrame Text::FrameOf(Vector2 size, Vector2 alignment) const {
    // The frame carries every setting that affects layout but not shaping, so a change to one of
    // them misses the caches by comparison alone. A minimum size of 0 goes in as unbounded.
    return {.size = size,
            .fontSize = m_fontSize,
            .minFontSize = m_minFontSize > 0 ? m_minFontSize : kUnbounded,
            .lineSpacing = m_lineSpacing,
            .alignment = alignment,
            .wrap = m_wrap,
            .ellipsis = m_ellipsis,
            .maxLines = m_maxLines};
}

const TextLayout& Text::LayoutIn(const TextFrame& frame, CachedLayout& cache) const {
    // The frame knows nothing of the text, font or letter spacing; Reshape has to clear it when
    // those change.
    if (cache.frame != frame) cache = {frame, TextLayout(Shaped(), frame)};
    return cache.layout;
}

const TextLayout& Text::Layout() const {
    return LayoutIn(FrameOf(GetRectTransform().GetRect().Size(), AlignmentOf(m_alignment)), m_inRect);
}

float Text::PreferredWidth() const {
    // Measured without bounds or alignment, so neither the rectangle nor the alignment disturbs
    // this cache.
    return std::ceil(LayoutIn(FrameOf(Vector2(kUnbounded), {}), m_unbounded).Size().x);
}

float Text::PreferredHeight() const {
    // A single line keeps its height as it shrinks, so that it stays level with its neighbours.
    const float width = m_wrap ? GetRectTransform().GetRect().width : kUnbounded;
    // Wrapped text is measured at the rectangle's present width, so the width must be settled
    // before the height is asked for. Unwrapped text shares the layout that the preferred width
    // uses.
    return std::ceil(LayoutIn(FrameOf({width, kUnbounded}, {}), m_wrap ? m_atWidth : m_unbounded).Size().y);
}

std::optional<Vector2> Text::MeasuredSize() const {
    // Nothing is measured for a label that has not awoken or is inactive.
    if (!HasAwoken() || !GetSceneObject()->ActiveInHierarchy()) return std::nullopt;
    const CachedLayout& tall = m_wrap ? m_atWidth : m_unbounded;
    const float width = m_wrap ? GetRectTransform().GetRect().width : kUnbounded;
    // Both layouts must match the frames that would be asked for now. If the rectangle's width has
    // changed since, the old height proves nothing.
    if (m_unbounded.frame != FrameOf(Vector2(kUnbounded), {}) || tall.frame != FrameOf({width, kUnbounded}, {}))
        return std::nullopt;
    return Vector2(std::ceil(m_unbounded.layout.Size().x), std::ceil(tall.layout.Size().y));
}

void Text::Reshape(const std::optional<Vector2>& measured) {
    m_shaped.reset();
    // Clearing the frames is enough to retire the layouts, since an empty frame equals no real
    // one.
    m_inRect.frame = m_atWidth.frame = m_unbounded.frame = std::nullopt;
    SetMeshDirty();
    // A label whose new text takes the same room, such as a clock's next second, leaves its layout as it stands;
    // measuring it now is what the layout would do first.
    if (!measured || *measured != Vector2(PreferredWidth(), PreferredHeight())) InvalidateLayout();
}

float Text::Overhang() const {
    const Vector2 spill = Layout().Size() - GetRectTransform().GetRect().Size();
    // Half the font size is added even when the text fits, as room for glyphs that reach past
    // their line's box.
    return std::max({spill.x, spill.y, 0.0f}) + m_fontSize / 2;
}

std::vector<std::size_t> Text::LineStarts(std::string_view text) const {
    // A layout of its own leaves the caches, which belong to the label's present text, untouched.
    const TextLayout layout(ShapedText::Shape(text, m_font, m_fontSize, m_richText, m_letterSpacing),
                            FrameOf(GetRectTransform().GetRect().Size(), {}));
    std::vector<std::size_t> starts;
    for (const TextLayout::Line& line : layout.Lines()) starts.push_back(line.source);
    return starts;
}

std::string Text::PlainText() const {
    if (!m_richText) return m_text;
    std::string plain;
    for (const TextSpan& span : ParseRichText(m_text, m_fontSize)) {
        // Spans are byte ranges of the original text, so copying them leaves the tags out; icons
        // have no text to give.
        if (!span.isIcon) plain.append(m_text, span.begin, span.end - span.begin);
    }
    return plain;
}

Rect Text::CaretRect(std::size_t position) const {
    const Rect rect = GetRectTransform().GetRect();
    const TextLayout::Line& line = Layout().LineOf(position);
    // Lines are measured down from the top while the rectangle's y runs up: with the top at 50, a
    // line at 10 of height 20 has its bottom at 50 - 10 - 20 = 20.
    return {rect.x + Layout().CaretX(position), rect.Max().y - line.top - line.height, 0, line.height};
}

std::size_t Text::IndexAt(Vector2 point) const {
    const Rect rect = GetRectTransform().GetRect();
    // The same flip in reverse, from the object's space to distances from the top left.
    return Layout().SourceAt({point.x - rect.x, rect.Max().y - point.y});
}

void Text::BuildMesh(UiMesh& mesh, const Rect& rect, float pixelScale) {
    const TextLayout& layout = Layout();
    // The fitted size, which best fit may have made smaller than the font size that was set.
    const float pixelSize = layout.FontSize() * pixelScale;
    for (const TextLayout::Line& line : layout.Lines()) {
        // The pen is kept in pixels from the rectangle's bottom left, as AddGlyph expects, and is
        // rounded only there, so rounding errors do not add up along a line.
        Vector2 pen = Vector2(line.left, rect.height - line.baseline) * pixelScale;
        for (const ShapedText::Glyph& glyph : line.glyphs) {
            if (!glyph.IsBlank()) {
                AddGlyph(mesh, glyph, pixelSize * glyph.style.scale,
                         pen + Vector2(glyph.offsetX, glyph.offsetY) * pixelSize, rect.Min(), pixelScale, GetColor());
            }
            // Blank glyphs draw nothing but still move the pen.
            pen.x += glyph.advance * pixelSize;
        }
    }
}

}  // namespace Engine
