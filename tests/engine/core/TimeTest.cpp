#include "engine/core/Time.h"
#include "tests/support/engine/EngineTest.h"

namespace Tests {
namespace {

using namespace Engine;

/// What each fixed step and each frame read of the level's clocks, with a mark between frames.
struct LevelClockReader : Component {
    void FixedUpdate() override { trace.push_back(Time::PreciseLevelNow()); }
    void Update() override {
        trace.insert(trace.end(), {-1.0, Time::LevelNow(), Time::LevelUnscaledNow(), Time::LevelRealtime()});
    }

    std::vector<double> trace;
};

class LevelClocks : public EngineTest {};

TEST_F(LevelClocks, RepeatExactlyHoweverLongTheGameRanBeforeTheLevel) {
    // A time since start-up rounds differently at each start, and the fixed steps fall between frames as they may.
    const auto traceOfLevel = [&](int framesBefore) {
        Step(framesBefore);
        Time::Skip(framesBefore * 0.37);
        Time::StartLevelClocks();
        const auto reader = Spawn<LevelClockReader>();
        Step(40);
        // Slow motion shortens the fixed step with the time scale.
        Time::SetTimeScale(0.3f);
        Time::SetFixedDeltaTime(0.3f * 0.02f);
        Step(40);
        Time::SetTimeScale(1);
        Time::SetFixedDeltaTime(0.02f);
        Step(20);
        const std::vector<double> trace = reader->trace;
        reader->GetSceneObject()->Destroy();
        return trace;
    };
    const std::vector<double> first = traceOfLevel(0);
    ASSERT_GT(first.size(), 400u);
    for (const int framesBefore : {1, 2, 7, 9001}) EXPECT_EQ(traceOfLevel(framesBefore), first) << framesBefore;
}

}  // namespace
}  // namespace Tests
