// Every other file of this folder registers benchmarks of its own.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <charconv>
#include <string_view>

#include "apps/brim-bench/Options.h"

namespace {

/// Takes the options of brim-bench out of the command line, and says whether they were all understood.
bool ReadOptions(int& argc, char** argv) {
    constexpr std::string_view memoryMatches = "--memory_matches=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--loading_trace") {
            Brim::Options().loadingTrace = true;
            continue;
        }
        if (!argument.starts_with(memoryMatches)) {
            argv[kept++] = argv[i];
            continue;
        }
        const std::string_view number = argument.substr(memoryMatches.size());
        int& matches = Brim::Options().memoryMatches;
        const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), matches);
        if (error != std::errc() || end != number.data() + number.size() || matches < 1) {
            fmt::print(stderr, "brim-bench: --memory_matches takes a whole number from 1 up\n");
            return false;
        }
    }
    argc = kept;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!ReadOptions(argc, argv) || benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
