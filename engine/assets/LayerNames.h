#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The names that assets/Layers.xml gives the layers of scene objects.
namespace Engine::LayerNames {

inline constexpr int LayerCount = 32;

/// The layer of that name, or of that number in decimal.
std::optional<int> Find(std::string_view name);
/// A layer without a name goes by its number.
std::string NameOf(int layer);

}  // namespace Engine::LayerNames
