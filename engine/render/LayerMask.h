#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

/// A set of layers, a bit each. Assets write one as a list of their numbers.
using LayerMask = std::uint32_t;

inline constexpr int LayerCount = 32;
inline constexpr LayerMask AllLayers = ~0u;

constexpr bool HasLayer(LayerMask mask, int layer) {
    return layer >= 0 && layer < LayerCount && (mask >> layer & 1u) != 0;
}

/// Throws for a number that is no layer.
LayerMask MaskOf(const std::vector<int>& layers);
std::vector<int> LayersOf(LayerMask mask);

}  // namespace Engine
