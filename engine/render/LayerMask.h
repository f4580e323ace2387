#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/LayerNames.h"

namespace Engine {

/// A set of layers, a bit each. Assets write one as a list of their names.
using LayerMask = std::uint32_t;

inline constexpr LayerMask AllLayers = ~0u;

constexpr bool HasLayer(LayerMask mask, int layer) {
    return layer >= 0 && layer < LayerNames::LayerCount && (mask >> layer & 1u) != 0;
}

/// Throws for a name that is no layer's.
LayerMask MaskOf(const std::vector<std::string>& layers);
std::vector<std::string> LayersOf(LayerMask mask);

}  // namespace Engine
