#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

/// Looks at the interface as a player would: what can be read, and what a finger can reach.
namespace Brim::ScreenReader {

/// A tap point that moves less than this many pixels in a frame is at rest.
inline constexpr float StillDistance = 0.5f;

struct Target {
    /// An object's name, after those of any of its ancestors ("Shop/Buy"); or a label's whole text or an icon's name.
    std::string name;
    bool isLabel = false;
};

struct Reach {
    std::optional<Engine::Vector2> point;
    std::string obstacle;  ///< Why there is no point.
};

/// A point at which a tap reaches the first object of that description that is shown, uncovered and enabled.
Reach FindTapPoint(const Target& target);

/// Where a turn of the wheel, and in which direction (positive goes down), brings the first object of that
/// description that is hidden in a scroll view towards its viewport; none when no such object waits out of sight.
struct WheelTurn {
    Engine::Vector2 point;
    float notches = 0;
};
std::optional<WheelTurn> ScrollTowards(const Target& target);

/// Whether a visible text contains this, in any letter case.
bool Shows(std::string_view text);

/// Why the visible texts that contain this cannot all be read whole: none is shown, or a screen above draws over the
/// words of one. Empty when they can.
std::string WhyUnreadable(std::string_view text);

/// A point that reaches each object that answers a tap and is shown, uncovered and enabled.
std::vector<Engine::Vector2> TapPoints();

/// One line for each visible text and each tappable object.
std::string Describe();
/// The visible texts that are cut short, or show a text key or an unfilled "{0}", each with what is wrong with it.
std::vector<std::string> FlawedTexts();

}  // namespace Brim::ScreenReader
