#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/text/TextLayout.h"

namespace Engine {

/// A label. It understands `<b>`, `<i>`, `<color=#RRGGBB>`, `<size=24>` and `<icon=name>` unless rich text is off.
/// Positions in the text are byte offsets.
class Text : public Graphic, public ILayoutElement {
public:
    static void Describe(Type<Text>& type);

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { ChangeShape(m_text, std::move(text)); }
    eFont GetFont() const { return m_font; }
    void SetFont(eFont font) { ChangeShape(m_font, font); }
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size) { ChangeShape(m_fontSize, std::max(size, 1.0f)); }
    bool RichText() const { return m_richText; }
    void SetRichText(bool rich) { ChangeShape(m_richText, rich); }
    /// In ems.
    float LetterSpacing() const { return m_letterSpacing; }
    void SetLetterSpacing(float spacing) { ChangeShape(m_letterSpacing, spacing); }

    eTextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(eTextAnchor alignment) { Change(m_alignment, alignment); }
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing) { ChangeLayout(m_lineSpacing, spacing); }
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool wrap) { ChangeLayout(m_wrap, wrap); }
    /// Best fit: a text too large for its rectangle shrinks as far as this. 0 never shrinks.
    float MinFontSize() const { return m_minFontSize; }
    void SetMinFontSize(float size) { ChangeLayout(m_minFontSize, size); }
    /// What still does not fit ends in an ellipsis, rather than spilling over.
    bool Ellipsis() const { return m_ellipsis; }
    void SetEllipsis(bool ellipsis) { ChangeLayout(m_ellipsis, ellipsis); }
    /// A preview of a text that is shown whole elsewhere, such as a message's opening: its ellipsis is expected.
    bool Excerpt() const { return m_excerpt; }
    void SetExcerpt(bool excerpt) { m_excerpt = excerpt; }
    /// What best fit and the ellipsis keep to; 0 is any number.
    int MaxLines() const { return m_maxLines; }
    void SetMaxLines(int lines) { ChangeLayout(m_maxLines, lines); }

    /// The text as it is set in the current rectangle: its lines, size and fitted font size.
    const TextLayout& Layout() const;
    /// Where each line would begin if this label showed `text`.
    std::vector<std::size_t> LineStarts(std::string_view text) const;
    /// What is shown, without tags, for those who read the screen.
    std::string PlainText() const;
    /// A rectangle of no width before that position, in the object's own space.
    Rect CaretRect(std::size_t position) const;
    /// The caret position nearest to a point in the object's own space.
    std::size_t IndexAt(Vector2 point) const;

    float Overhang() const override;
    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    /// A layout, and the frame that it holds for.
    struct CachedLayout {
        std::optional<TextFrame> frame;
        TextLayout layout;
    };

    template <class T>
    void ChangeShape(T& field, T value) {
        if (field == value) return;
        const std::optional<Vector2> measured = MeasuredSize();
        field = std::move(value);
        Reshape(measured);
    }
    /// The preferred size as the layouts last read it, while it still holds for the present rectangle.
    std::optional<Vector2> MeasuredSize() const;
    /// Shapes the text again and has it laid out again, unless it asks for the same room as `measured`.
    void Reshape(const std::optional<Vector2>& measured);

    void BuildMesh(UiMesh& mesh, const Rect& rect, float pixelScale) override;
    const ShapedText& Shaped() const;
    TextFrame FrameOf(Vector2 size, Vector2 alignment) const;
    const TextLayout& LayoutIn(const TextFrame& frame, CachedLayout& cache) const;

    std::string m_text;
    eFont m_font = eFont::Body;
    float m_fontSize = 18;
    bool m_richText = true;
    float m_letterSpacing = 0;
    eTextAnchor m_alignment = eTextAnchor::MiddleLeft;
    float m_lineSpacing = 1;
    bool m_wrap = true;
    float m_minFontSize = 0;
    bool m_ellipsis = false;
    bool m_excerpt = false;
    int m_maxLines = 0;

    mutable std::optional<ShapedText> m_shaped;
    mutable CachedLayout m_inRect;
    mutable CachedLayout m_atWidth;
    mutable CachedLayout m_unbounded;
};

}  // namespace Engine
