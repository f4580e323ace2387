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

inline double Median(std::vector<double> samples) {
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::ranges::nth_element(samples, middle);
    return *middle;
}

/// What a time read between two readings of the thread's clock takes of the clock itself, with nothing between them.
/// The clock is a call into the kernel, which takes about half a microsecond on a virtual machine: as long as a short
/// piece of work, such as a raycast, so it comes off each time taken.
inline double ThreadClockCost() {
    static const double cost = [] {
        std::vector<double> empty(1001);
        for (double& seconds : empty) {
            const double start = ThreadSeconds();
            seconds = ThreadSeconds() - start;
        }
        return Median(empty);
    }();
    return cost;
}

/// The work's own time on this thread's clock, the clock's cost taken off. Work shorter than the clock's grain may come
/// out below zero: it is left so, since a floor would raise the sum of many such times.
inline double SecondsFor(auto&& work) {
    const double start = ThreadSeconds();
    work();
    const double end = ThreadSeconds();
    return end - start - ThreadClockCost();
}

}  // namespace Brim
