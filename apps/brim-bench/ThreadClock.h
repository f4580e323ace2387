#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

namespace Brim {

/// On this thread's own clock, which stands still while other work on the machine has the core.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline double SecondsFor(auto&& work) {
    const double start = ThreadSeconds();
    work();
    return ThreadSeconds() - start;
}

inline double Median(std::vector<double> samples) {
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::ranges::nth_element(samples, middle);
    return *middle;
}

}  // namespace Brim
