#pragma once

#include <optional>
#include <vector>

namespace Brim {

/// The index of one entry, by weight. An entry without a weight is passed over; when the usable ones weigh nothing, the
/// first of them is the answer, and when there is none, the last entry, usable or not. The list must not be empty.
int WeightedDraw(const std::vector<std::optional<float>>& weights);

}  // namespace Brim
