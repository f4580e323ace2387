#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

/// What the open tags ask for at one place in a text.
struct TextStyle {
    std::optional<Color> color;
    float scale = 1;  ///< Of the label's font size.
    bool bold = false;
    bool italic = false;
};

/// A stretch of the source text in one style.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    TextStyle style;
    bool isIcon = false;  ///< The stretch is the name of an icon.
};

/// Splits a text at `<b>`, `<i>`, `<color=#RRGGBB>`, `<color=gold>`, `<size=24>`, `<size=80%>`, their closing tags and
/// `<icon=name>`. Anything else between angle brackets is ordinary text.
std::vector<TextSpan> ParseRichText(std::string_view text, float fontSize);

}  // namespace Engine
