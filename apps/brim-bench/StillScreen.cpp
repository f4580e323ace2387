/*
 * Loads a prefab screen into an offscreen engine, lets it settle for two frames, and times further
 * frames with nothing changing on it. Layouts and meshes are judged by how far their running
 * totals grow over the timed loop, draw calls by a single reading after it. The figures go out as
 * counters before the budget is checked, so a failing run still reports them.
 */
#include <benchmark/benchmark.h>

#include "apps/brim-bench/OffscreenEngine.h"
#include "engine/assets/Assets.h"
#include "engine/render/Gpu.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Brim {
namespace {

using namespace Engine;

constexpr std::size_t kMinElements = 300;
constexpr int kMaxDrawCalls = 20;

/// A full screen on which nothing moves must rebuild nothing, and draw in a few calls.
void StillScreen(benchmark::State& state) {
    OffscreenEngine engine;
    Instantiate(Handle(Assets::Require<SceneObject>("Bench/StillScreen")));
    engine.RunFrame();
    engine.RunFrame();

    const int layoutsBefore = LayoutRebuilder::RebuildCount();
    const int meshesBefore = Graphic::MeshesBuilt();
    for (auto _ : state) engine.RunFrame();

    const std::size_t elements = Canvas::ShownGraphics().size();
    const int layouts = LayoutRebuilder::RebuildCount() - layoutsBefore;
    const int meshes = Graphic::MeshesBuilt() - meshesBefore;
    const int drawCalls = Gpu::Stats().drawCalls;
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["layouts"] = layouts;
    state.counters["meshes"] = meshes;
    state.counters["draw_calls"] = drawCalls;
    // Rebuilds are summed over the whole loop, so a single one in a single frame fails the run.
    // The other limits are inclusive: 300 elements and 20 draw calls pass, 299 or 21 fail.
    if (elements < kMinElements || layouts > 0 || meshes > 0 || drawCalls > kMaxDrawCalls)
        state.SkipWithError("the still screen is over its budget");
}

BENCHMARK(StillScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Brim
