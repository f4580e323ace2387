/*
 * Converts between layer names and a bit mask by each layer's index, so that index 3 becomes 8.
 */
#include "engine/render/LayerMask.h"

#include <stdexcept>

namespace Engine {

LayerMask MaskOf(const std::vector<std::string>& layers) {
    LayerMask mask = 0;
    for (const std::string& name : layers) {
        const std::optional<int> layer = LayerNames::Find(name);
        if (!layer) throw std::out_of_range("there is no layer '" + name + "'");
        mask |= 1u << *layer;
    }
    return mask;
}

std::vector<std::string> LayersOf(LayerMask mask) {
    std::vector<std::string> layers;
    // Walking the indices upwards returns names in index order, whatever order they were given in.
    for (int layer = 0; layer < LayerNames::LayerCount; ++layer)
        if (HasLayer(mask, layer)) layers.push_back(LayerNames::NameOf(layer));
    return layers;
}

}  // namespace Engine
