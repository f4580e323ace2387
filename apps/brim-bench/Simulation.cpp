#include <benchmark/benchmark.h>
#include <sched.h>

#include <chrono>

#include "engine/assets/AssetFolders.h"
#include "engine/core/Json.h"
#include "engine/platform/ChildProcess.h"

namespace Brim {
namespace {

using namespace Engine;
using WallClock = std::chrono::steady_clock;

constexpr int kMatches = 10;
constexpr double kMinTimesRealTime = 600;
constexpr double kPatience = 600;  ///< Wall seconds for the whole batch.

/// The core that this process may run on, so that the batch runs on one core, as the budget says.
int OneOfOurCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof(cores), &cores) != 0) return 0;
    for (int core = CPU_SETSIZE - 1; core >= 0; --core)
        if (CPU_ISSET(core, &cores)) return core;
    return 0;
}

/// `brim-sim` plays a batch of matches headless on one core, its set-ups included, against the real time that they
/// would last.
void SimulatedMatches(benchmark::State& state) {
    double played = 0;
    double wall = 0;
    int errors = 0;
    for (auto _ : state) {
        const auto start = WallClock::now();
        ChildProcess sim("/usr/bin/taskset",
                         {"-c", std::to_string(OneOfOurCores()), (ProgramFolder() / "brim-sim").string(), "--matches",
                          std::to_string(kMatches), "--seed", "1"});
        int lines = 0;
        while (const std::optional<std::string> line = sim.ReadLine(kPatience)) {
            const Dictionary match = Json::Parse(*line).value_or(Value()).To<Dictionary>();
            played += match.Get("virtual_seconds").ToDouble();
            errors += match.Get("errors").ToInt();
            ++lines;
        }
        const double seconds = std::chrono::duration<double>(WallClock::now() - start).count();
        wall += seconds;
        errors += kMatches - lines;
        state.SetIterationTime(seconds);
    }
    const double timesRealTime = played / wall;
    state.counters["times_real_time"] = timesRealTime;
    state.counters["played_s"] = played;
    if (errors > 0)
        state.SkipWithError(fmt::format("{} matches went wrong", errors).c_str());
    else if (timesRealTime < kMinTimesRealTime)
        state.SkipWithError(fmt::format("{:.0f} times real time", timesRealTime).c_str());
}

BENCHMARK(SimulatedMatches)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

}  // namespace
}  // namespace Brim
