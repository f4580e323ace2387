/*
 * Splits marked-up text into spans of one style without altering it: spans are byte ranges, and
 * accepted tags fall in the gaps between them. A single scan pairs each '<' with the next '>', and
 * OpenTags keeps a stack for each kind of style, whose tops give the style at the current place. A
 * tag that OpenTags refuses stays in the surrounding span as plain text.
 */
#include "engine/ui/text/RichText.h"

#include <algorithm>
#include <charconv>

#include "engine/assets/Theme.h"

namespace Engine {
namespace {

// Players' names and chat reach labels, so no tag may ask for an enormous glyph.
constexpr float kMinScale = 0.1f;
constexpr float kMaxScale = 8;

// Gives a factor of the font size: at 16, "24" becomes 1.5 and "80%" becomes 0.8. Only whole
// numbers count; anything left over, as in "24px", gives nullopt, and the tag then shows as text.
std::optional<float> ParseScale(std::string_view value, float fontSize) {
    const bool isPercentage = value.ends_with('%');
    if (isPercentage) value.remove_suffix(1);
    int size = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return std::clamp(static_cast<float>(size) / (isPercentage ? 100 : std::max(fontSize, 1.0f)), kMinScale, kMaxScale);
}

template <typename T>
bool Open(std::vector<T>& stack, const std::optional<T>& value) {
    if (value) stack.push_back(*value);
    return value.has_value();
}

// A closing tag with nothing open still counts as applied, so a stray one vanishes from the text.
template <typename T>
bool Close(std::vector<T>& stack) {
    if (!stack.empty()) stack.pop_back();
    return true;
}

// Each kind closes on its own, so tags need not nest: after `<b><i></b>`, italic is still open.
class OpenTags {
public:
    explicit OpenTags(float fontSize) : m_fontSize(fontSize) {}

    /// False when `tag` is none of the style tags.
    bool Apply(std::string_view tag) {
        if (tag == "b") return Open<bool>(m_bold, true);
        if (tag == "i") return Open<bool>(m_italic, true);
        if (tag.starts_with("color=")) return Open(m_colors, Theme::Get().FindColor(tag.substr(6)));
        if (tag.starts_with("size=")) return Open(m_scales, ParseScale(tag.substr(5), m_fontSize));
        if (tag == "/b") return Close(m_bold);
        if (tag == "/i") return Close(m_italic);
        if (tag == "/color") return Close(m_colors);
        if (tag == "/size") return Close(m_scales);
        return false;
    }

    TextStyle Style() const {
        return {m_colors.empty() ? std::nullopt : std::optional(m_colors.back()),
                m_scales.empty() ? 1 : m_scales.back(), !m_bold.empty(), !m_italic.empty()};
    }

private:
    float m_fontSize;
    std::vector<bool> m_bold;
    std::vector<bool> m_italic;
    std::vector<Color> m_colors;
    std::vector<float> m_scales;
};

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view text, float fontSize) {
    constexpr std::string_view kIconTag = "icon=";
    std::vector<TextSpan> spans;
    OpenTags tags(fontSize);
    std::size_t begin = 0;
    for (std::size_t open = text.find('<'); open != text.npos; open = text.find('<', open + 1)) {
        const std::size_t close = text.find('>', open);
        if (close == text.npos) break;
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        // Taken before Apply changes the stacks, since the text ahead of the tag keeps the old
        // style.
        const TextStyle style = tags.Style();
        const bool isIcon = tag.starts_with(kIconTag) && tag.find('<') == tag.npos;
        // `begin` stays put, so the refused tag joins the text around it. The search resumes just
        // after its '<', so in "<<b>" the second one still opens a tag.
        if (!isIcon && !tags.Apply(tag)) continue;
        if (open > begin) spans.push_back({begin, open, style});
        if (isIcon) spans.push_back({open + 1 + kIconTag.size(), close, style, true});
        begin = close + 1;
    }
    if (begin < text.size()) spans.push_back({begin, text.size(), tags.Style()});
    return spans;
}

}  // namespace Engine
