#include "game/match/figure/WeightedDraw.h"

#include "engine/core/Random.h"

namespace Brim {

int WeightedDraw(const std::vector<std::optional<float>>& weights) {
    float total = 0;
    for (const std::optional<float>& weight : weights) total += weight.value_or(0);
    float left = Engine::Random::Shared().Range(0.0f, total);
    const int count = static_cast<int>(weights.size());
    for (int index = 0; index < count; ++index) {
        if (!weights[index]) continue;
        left -= *weights[index];
        if (left <= 0) return index;
    }
    // Rounding can leave a sliver of the draw past the last usable entry.
    return count - 1;
}

}  // namespace Brim
