#pragma once

namespace Brim {

/// What brim-bench takes on its command line beside the benchmark library's own flags.
struct BenchOptions {
    /// How many matches and restarts follow the first in `Memory`: `--memory_matches=N`.
    int memoryMatches = 30;
};

inline BenchOptions& Options() {
    static BenchOptions options;
    return options;
}

}  // namespace Brim
