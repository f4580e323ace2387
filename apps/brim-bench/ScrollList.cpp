/*
 * Times one frame of a scrolling list: fills the screen's rows, then moves the content a step
 * before each timed frame.
 */
#include <benchmark/benchmark.h>

#include "apps/brim-bench/OffscreenEngine.h"
#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/frontend/binding/UIDataDictionary.h"

namespace Brim {
namespace {

using namespace Engine;

/// A frame of scrolling should cost the same however long the list is, with drawing and without.
void ScrollList(benchmark::State& state) {
    OffscreenEngine engine;
    const Handle<SceneObject> screen = Instantiate(Handle(Assets::Require<SceneObject>("Bench/ScrollList")));
    List rows;
    for (int i = 0; i < state.range(0); ++i) rows.Add(Dictionary{{"name", Format("Coach {0}", i)}, {"score", i}});
    screen->GetComponent<KW::Frontend::UIDataDictionary>()->SetVariable("rows", rows);
    // Run before the timed loop, so the first frame with the new rows is not counted, and before
    // the heights below are read.
    engine.RunFrame();
    Frame::SetDrawing(state.range(1) != 0);

    constexpr float UnitsAFrame = 30;
    const Handle<ScrollView> scroll = screen->GetComponentInChildren<ScrollView>();
    const float range = scroll->content->GetRect().height - scroll->ViewRect().GetRect().height;
    float travelled = 0;
    for (auto _ : state) {
        travelled += UnitsAFrame;
        // The distance only grows, and PingPong folds it back at either end: with a range of 100,
        // 120 gives 80.
        scroll->content->SetAnchoredPosition({0, PingPong(travelled, range)});
        engine.RunFrame();
    }
}

// Four runs, each row count undrawn and drawn. Real time also counts the wait in glFinish, which
// processor time could miss.
BENCHMARK(ScrollList)
    ->ArgsProduct({{50, 5000}, {0, 1}})
    ->ArgNames({"rows", "drawn"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
}  // namespace Brim
