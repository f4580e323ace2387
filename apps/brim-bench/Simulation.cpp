#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "apps/brim-bench/Cores.h"
#include "apps/brim-bench/ThreadClock.h"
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

struct SimRun {
    double played = 0;     ///< The matches' own seconds.
    double processor = 0;  ///< Seconds of processor time, user and system, of the process and of its local server.
    double wall = 0;       ///< Seconds, from the start of the process to its end.
    int errors = 0;
};

/// `brim-sim` on one core for that many matches from that seed. Its processor time includes its local server's, which
/// it waits for before it ends: other work on the core can delay them both, but hardly change that time.
SimRun RunSim(int matches, int seed) {
    SimRun run;
    const auto start = WallClock::now();
    const auto deadline = start + std::chrono::duration<double>(kPatience);
    ChildProcess sim("/usr/bin/taskset",
                     {"-c", std::to_string(LastOfOurCores()), (ProgramFolder() / "brim-sim").string(), "--matches",
                      std::to_string(matches), "--seed", std::to_string(seed)});
    int lines = 0;
    while (const std::optional<std::string> line = sim.ReadLine(kPatience)) {
        const Dictionary match = Json::Parse(*line).value_or(Value()).To<Dictionary>();
        run.played += match.Get("virtual_seconds").ToDouble();
        run.errors += match.Get("errors").ToInt();
        ++lines;
    }
    // Its output ends as it exits.
    while (!sim.HasEnded() && WallClock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.wall = std::chrono::duration<double>(WallClock::now() - start).count();
    run.processor = sim.ProcessorSeconds();
    run.errors += matches - lines + (sim.HasEnded() ? 0 : 1);
    return run;
}

/// `brim-sim` plays a batch of matches headless on one core, its set-ups included, against the real time that they
/// would last. The budget holds the processor time that they took; the wall time is given beside it.
void SimulatedMatches(benchmark::State& state) {
    double played = 0;
    double processor = 0;
    double wall = 0;
    int errors = 0;
    for (auto _ : state) {
        const SimRun run = RunSim(kMatches, 1);
        played += run.played;
        processor += run.processor;
        wall += run.wall;
        errors += run.errors;
        state.SetIterationTime(run.wall);
    }
    const double timesRealTime = played / processor;
    state.counters["times_real_time"] = timesRealTime;
    state.counters["times_real_time_wall"] = played / wall;
    state.counters["played_s"] = played;
    state.counters["processor_s"] = processor;
    if (errors > 0)
        state.SkipWithError(fmt::format("{} matches went wrong", errors).c_str());
    else if (timesRealTime < kMinTimesRealTime)
        state.SkipWithError(fmt::format("{:.0f} times real time", timesRealTime).c_str());
}

BENCHMARK(SimulatedMatches)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

constexpr int kSingleMatchSeeds = 10;

/// What one player's match costs: `brim-sim` for a single match, the start of the process and the match's set-up in
/// it, each seed in a process of its own. The figures are the medians over the seeds; the budget holds the processor
/// time, as the batch's does.
void SingleMatch(benchmark::State& state) {
    std::vector<double> timesRealTime;
    std::vector<double> timesRealTimeWall;
    std::vector<double> processors;
    std::vector<double> walls;
    int errors = 0;
    for (auto _ : state) {
        double wall = 0;
        for (int seed = 1; seed <= kSingleMatchSeeds; ++seed) {
            const SimRun run = RunSim(1, seed);
            errors += run.errors;
            wall += run.wall;
            processors.push_back(run.processor);
            walls.push_back(run.wall);
            timesRealTime.push_back(run.played / run.processor);
            timesRealTimeWall.push_back(run.played / run.wall);
        }
        state.SetIterationTime(wall);
    }
    state.counters["times_real_time"] = Median(timesRealTime);
    state.counters["times_real_time_wall"] = Median(timesRealTimeWall);
    state.counters["match_s"] = Median(processors);
    state.counters["match_wall_s"] = Median(walls);
    if (errors > 0)
        state.SkipWithError(fmt::format("{} matches went wrong", errors).c_str());
    else if (Median(timesRealTime) < kMinTimesRealTime)
        state.SkipWithError(fmt::format("{:.0f} times real time", Median(timesRealTime)).c_str());
}

BENCHMARK(SingleMatch)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

}  // namespace
}  // namespace Brim
