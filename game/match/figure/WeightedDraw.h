#pragma once

#include <optional>
#include <vector>

namespace Brim {

/// The index of one entry, by weight. An entry without a weight is passed over, but the last one is the answer, usable
/// or not, when nothing weighs anything. The list must not be empty.
int WeightedDraw(const std::vector<std::optional<float>>& weights);

}  // namespace Brim
