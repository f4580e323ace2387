/*
 * Turns a draw from 0 to 1 into an index, evenly or by weight, for the header's templates that
 * pick, pop and shuffle.
 */
#include "framework/core/ListExtensions.h"

#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace KW::ListExtensions::Detail {

size_t RandomIndex(size_t count, float random) {
    const size_t index = std::max(Engine::FloorToInt(static_cast<float>(count) * random), 0);
    // A draw of exactly 1 gives count, which is brought back to the last index.
    return std::min(index, count - 1);
}

size_t WeightedIndex(const std::vector<int>& scores, float random) {
    if (scores.empty()) throw std::out_of_range("There are no scores to pick by");
    const std::int64_t total = std::accumulate(scores.begin(), scores.end(), std::int64_t{0});
    if (!std::in_range<int>(total)) throw std::overflow_error("The scores add up to too much");

    // With scores 2, 0, 3 and a draw of 0.5, drawn is 2; the sums run 2, 2, 5, so index 2 is
    // picked.
    const int drawn = Engine::FloorToInt(static_cast<float>(total) * random);
    std::int64_t sum = 0;
    for (size_t i = 0; i < scores.size(); ++i) {
        sum += scores[i];
        if (sum > drawn) return i;
    }
    return scores.size() - 1;
}

}  // namespace KW::ListExtensions::Detail
