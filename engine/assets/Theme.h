#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Xml.h"
#include "engine/core/Math.h"

namespace Engine {

/// The named colours and styles of the Theme asset.
class Theme {
public:
    Theme();
    static const Theme& Get();

    /// A theme name or "#RRGGBB[AA]", which "/percent" makes less opaque; or three or four numbers.
    std::optional<Color> FindColor(std::string_view text) const;
    /// Throws AssetError for an unknown colour.
    Color GetColor(std::string_view text) const;
    /// Of two colours for text, the one that stands out more on this background: the one whose luminance lies further
    /// from the background's as the eye judges it, by their ratio rather than their difference.
    static Color MoreLegibleOn(const Color& background, const Color& one, const Color& other);

    /// The <Style> elements that a style attribute names, each after those it builds on.
    std::vector<const XmlNode*> Styles(const XmlAttribute& names) const;

private:
    void Add(const XmlNode& entry);

    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, XmlNode, std::less<>> m_styles;
};

}  // namespace Engine
