#include "engine/render/LayerMask.h"

#include <stdexcept>

namespace Engine {

LayerMask MaskOf(const std::vector<int>& layers) {
    LayerMask mask = 0;
    for (int layer : layers) {
        if (!HasLayer(AllLayers, layer)) throw std::out_of_range("layers are numbered from 0 to 31");
        mask |= 1u << layer;
    }
    return mask;
}

std::vector<int> LayersOf(LayerMask mask) {
    std::vector<int> layers;
    for (int layer = 0; layer < LayerCount; ++layer)
        if (HasLayer(mask, layer)) layers.push_back(layer);
    return layers;
}

}  // namespace Engine
