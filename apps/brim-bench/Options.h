#pragma once

namespace Brim {

/// What brim-bench takes on its command line beside the benchmark library's own flags.
struct BenchOptions {
    /// How many matches and restarts follow the first in `Memory`: `--memory_matches=N`.
    int memoryMatches = 30;
    /// Each frame of the first start to the hub and of the first kick-off in `Loading` on standard error, with what
    /// shows and loads: `--loading_trace`.
    bool loadingTrace = false;
};

inline BenchOptions& Options() {
    static BenchOptions options;
    return options;
}

}  // namespace Brim
