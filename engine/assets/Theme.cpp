/*
 * Loads the named colours and styles of the theme and answers look-ups in them. The constructor
 * feeds the entries through Add in document order, and that order matters: an entry can refer only
 * to what stands before it. Look-ups then read the finished maps, recursing where a colour carries
 * a percentage or a style builds on others.
 */
#include "engine/assets/Theme.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Global.h"
#include "engine/core/Text.h"

namespace Engine {
namespace {

Global<Theme> g_theme;

// The end check refuses text with a character that is not a hexadecimal digit, since from_chars
// stops there without failing. Six digits gain an opaque alpha: FF8000 becomes FF8000FF, which
// gives red 1, green 128/255, blue 0 and alpha 1.
std::optional<Color> ParseHexColor(std::string_view digits) {
    uint32_t bits = 0;
    const char* end = digits.data() + digits.size();
    if ((digits.size() != 6 && digits.size() != 8) || std::from_chars(digits.data(), end, bits, 16).ptr != end)
        return std::nullopt;
    if (digits.size() == 6) bits = bits << 8 | 0xFF;
    const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xFF) / 255; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

std::optional<Color> ParseChannels(std::string_view text) {
    const std::vector<std::string> words = SplitNonEmpty(text, " ");
    if (words.size() != 3 && words.size() != 4) return std::nullopt;
    Vector4 channels(1);
    for (int i = 0; i < std::ssize(words); ++i) {
        const std::optional<float> channel = ParseFloat(words[i]);
        if (!channel) return std::nullopt;
        channels[i] = *channel;
    }
    return Color{channels.x, channels.y, channels.z, channels.w};
}

/// The light that a colour's sRGB channels give off, from 0 for black to 1 for white, weighted by the eye.
float Luminance(const Color& color) {
    const auto linear = [](float channel) {
        // Undoes the sRGB encoding, which is a straight line near black and a power curve above
        // it.
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

/// From 1 for two colours alike to 21 for black against white.
float Contrast(const Color& a, const Color& b) {
    const auto [darker, lighter] = std::minmax(Luminance(a), Luminance(b));
    return (lighter + 0.05f) / (darker + 0.05f);
}

// The entries stay in the shared theme, so loading it as an asset yields only an empty object.
const XmlAssetLoader<Object> g_loader("Theme", [](const XmlNode&) {
    Theme::Get();
    return Make<Object>();
});

}  // namespace

Theme::Theme() {
    if (const auto root = Assets::LoadXml("Theme")) {
        for (const XmlNode& entry : root->children) Add(entry);
    }
}

const Theme& Theme::Get() { return *g_theme; }

void Theme::Add(const XmlNode& entry) {
    const std::string& name = entry.Require("name").value;
    bool isNew = false;
    if (entry.name == "Color") {
        entry.AllowOnly({"name", "value"});
        const XmlAttribute& value = entry.Require("value");
        const std::optional<Color> color = FindColor(value.value);
        if (!color) value.Fail(fmt::format("'{}' is not a colour", value.value));
        // emplace keeps the first definition and reports the second. Colours and styles sit in
        // separate maps, so one of each may share a name.
        isNew = m_colors.emplace(name, *color).second;
    } else if (entry.name == "Style") {
        // Building only on earlier styles rules out cycles.
        if (const XmlAttribute* bases = entry.Find("style")) Styles(*bases);
        // The call above is made only for its failure on unknown names. This style joins the map
        // later, so it cannot name itself.
        XmlNode style = entry;
        style.Take("name");
        isNew = m_styles.emplace(name, std::move(style)).second;
    } else {
        entry.Fail(fmt::format("a theme holds <Color> and <Style>, not <{}>", entry.name));
    }
    if (!isNew) entry.Fail(fmt::format("'{}' is defined twice", name));
}

// The last slash is split off first, so percentages multiply: Accent/50/50 has a quarter of
// Accent's alpha. A theme name is tried before numbers.
std::optional<Color> Theme::FindColor(std::string_view text) const {
    if (const size_t slash = text.rfind('/'); slash != text.npos) {
        const std::optional<Color> color = FindColor(text.substr(0, slash));
        const std::optional<float> percent = ParseFloat(text.substr(slash + 1));
        return color && percent ? std::optional(color->WithAlpha(color->a * *percent / 100)) : std::nullopt;
    }
    if (text.starts_with('#')) return ParseHexColor(text.substr(1));
    const auto named = m_colors.find(text);
    return named == m_colors.end() ? ParseChannels(text) : named->second;
}

Color Theme::GetColor(std::string_view text) const {
    const std::optional<Color> color = FindColor(text);
    if (!color) throw AssetError(fmt::format("Theme.xml: there is no colour '{}'", text));
    return *color;
}

Color Theme::MoreLegibleOn(const Color& background, const Color& one, const Color& other) {
    // A tie goes to `one`.
    return Contrast(background, one) >= Contrast(background, other) ? one : other;
}

// With B built on A, asking for B yields A, B. A base shared by two of the names appears twice.
// The pointers lead into the map's nodes and hold as long as the theme does.
std::vector<const XmlNode*> Theme::Styles(const XmlAttribute& names) const {
    std::vector<const XmlNode*> styles;
    for (const std::string& name : SplitNonEmpty(names.value, " ")) {
        const auto found = m_styles.find(name);
        if (found == m_styles.end()) names.Fail(fmt::format("unknown style '{}'", name));
        if (const XmlAttribute* bases = found->second.Find("style"))
            std::ranges::copy(Styles(*bases), std::back_inserter(styles));
        styles.push_back(&found->second);
    }
    return styles;
}

}  // namespace Engine
