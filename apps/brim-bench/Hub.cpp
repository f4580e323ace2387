/*
 * Times single frames of the running game at its hub screen, once with drawing on and once with it
 * off. The driver first brings the game to the hub, and then the benchmark loop runs the frames
 * itself and keeps each duration. The undrawn case is judged by its median time, the drawn case by
 * its draw calls.
 */
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "apps/brim-bench/ThreadClock.h"
#include "engine/platform/Files.h"
#include "engine/render/Gpu.h"
#include "engine/scene/Frame.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/devtools/drive/Driver.h"

namespace Brim {
namespace {

using namespace Engine;

constexpr int kMaxDrawCalls = 40;
constexpr double kMaxUndrawnSeconds = 0.001;  ///< The median frame's.
constexpr double kPatience = 60;              ///< Seconds.

void StartAtHub(Driver& driver) {
    driver.Start();
    driver.Server().Control("document",
                            {{"name", "new_accounts"}, {"set", Dictionary{{"club", "beacons"}, {"greetings", false}}}});
    // A missing screen manager counts as not there yet, so this can be polled while the game is
    // still starting.
    const auto obstacle = [] {
        const auto screens = KW::Frontend::FEScreenManager::Instance();
        return screens && screens->IsAtScreen("GameHUBScreen") && !screens->IsTransitioning() ? "" : "no hub came";
    };
    driver.WaitUntilClear(obstacle, kPatience);
    driver.Wait(1);
}

/// A frame of the real game at its hub. The budget holds the median frame, which a busy machine's pauses in a few
/// frames do not move.
void Hub(benchmark::State& state, bool draw) {
    // Declared before the driver, so the folder outlives the game that keeps its data there.
    const TemporaryFolder newPlayer;
    Driver driver({.launch = {.dataFolder = newPlayer.Path(), .forTesting = true}});
    StartAtHub(driver);
    Frame::SetDrawing(draw);
    driver.Wait(0.1);

    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Frame::Run(VirtualFrameTime);
        // Blocks until the GPU has finished, so that a drawn sample covers the rendering and not
        // just the queuing of commands.
        if (draw) glFinish();
        frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }

    const double median = Median(frames);
    state.counters["median_ms"] = 1000 * median;
    if (!draw && median > kMaxUndrawnSeconds)
        state.SkipWithError(fmt::format("a hub frame takes {:.3f} ms", 1000 * median).c_str());
    if (draw) {
        const int drawCalls = Gpu::Stats().drawCalls;
        state.counters["draw_calls"] = drawCalls;
        // Zero fails too, since a frame that drew nothing would otherwise pass: 1 to 40 is
        // accepted, 0 and 41 are not.
        if (drawCalls == 0 || drawCalls > kMaxDrawCalls) state.SkipWithError("the hub's draw calls are out of range");
    }
    driver.Stop();
}

// Few enough frames that no periodic request comes due.
BENCHMARK_CAPTURE(Hub, drawn, true)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Hub, undrawn, false)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Brim
