/*
 * Runs coroutines on a component and checks when they resume, stop, end and throw. The routines
 * write to one shared trace, so comparing the whole string shows both what ran and in which order.
 * Host supplies most routines, while Worker supplies an endless one that belongs to another
 * object. The fixture spawns a Host and moves time on with Step or StepSeconds. The text " too
 * far" stands behind waits that must not be passed.
 */
#include "engine/core/ScopeGuard.h"
#include "engine/core/Time.h"
#include "tests/support/engine/EngineTest.h"

namespace Tests {
namespace {

using namespace Engine;

using Trace = std::shared_ptr<std::string>;

struct Worker : Object {
    Routine Count(Trace trace) {
        // Runs when the coroutine's frame is destroyed. It reads farewell through this, so the
        // worker's memory must still be there at that moment.
        const ScopeGuard guard([&] { *trace += farewell; });
        for (;;) {
            *trace += "w";
            // The loop has no exit, so the routine ends only when its frame is destroyed.
            co_await NextFrame();
        }
    }

    std::string farewell = " freed after its owner was destroyed";
};

struct Host : Component {
    Routine StopSelf() {
        co_await NextFrame();
        // Stopping does not cut the routine off here. It goes on to the next wait and is not
        // resumed from there.
        running.Stop();
        *trace += "ran on";
        co_await NextFrame();
        *trace += " too far";
    }
    // Takes a Handle, so waiting for the worker's routine does not keep the worker alive.
    Routine Await(Handle<Worker> worker) {
        Routine count = worker->Count(trace);
        co_await std::move(count);
        *trace += " too far";
    }
    Routine AwaitLater(Routine later) {
        co_await NextFrame();
        co_await std::move(later);
        *trace += " too far";
    }
    Routine Throw() {
        co_await NextFrame();
        throw std::runtime_error("dropped");
    }
    Routine Catch() {
        try {
            // The exception comes out of this co_await, one frame after Throw began.
            co_await Throw();
        } catch (const std::runtime_error& error) {
            *trace += error.what();
        }
        // Nothing catches this second one, so it leaves the routine.
        co_await Throw();
    }
    Routine Mark(Wait wait, std::string mark) {
        co_await std::move(wait);
        *trace += mark;
    }
    Routine StopEveryone() {
        const ScopeGuard guard([&] { *trace += " freed"; });
        co_await NextFrame();
        Routines::StopAll();
        *trace += "ran on";
        co_await NextFrame();
        *trace += " too far";
    }

    Trace trace = std::make_shared<std::string>();
    RoutineHandle running;
};

struct RoutineTest : EngineTest {
    Handle<Host> host = Spawn<Host>();
    Trace trace = host->trace;
};

TEST_F(RoutineTest, OneThatStopsItselfRunsOnToItsNextWait) {
    // StopSelf waits a frame before it uses running, so the handle is stored by then.
    host->running = host->StartRoutine(host->StopSelf());
    Step(3);
    EXPECT_EQ(*trace, "ran on");
    EXPECT_FALSE(host->running.IsRunning());
}

TEST_F(RoutineTest, OneThatStopsEveryRoutineEndsThePassAndRunsOnToItsNextWait) {
    host->StartRoutine(host->Mark(NextFrame(), "before "));
    host->StartRoutine(host->StopEveryone());
    host->StartRoutine(host->Mark(NextFrame(), "after"));
    Step();
    // The third routine was due in the same pass but does not get its turn, so "after" is missing.
    EXPECT_EQ(*trace, "before ran on freed");
    // Routines started after StopAll run as usual.
    host->StartRoutine(host->Mark(NextFrame(), " and again"));
    Step(2);
    EXPECT_EQ(*trace, "before ran on freed and again");
}

TEST_F(RoutineTest, EndsWithTheOwnerOfAnAwaitedRoutine) {
    Ref<Worker> worker = Make<Worker>();
    host->StartRoutine(host->Await(worker));
    Step();
    // Drops the only Ref. The trace holds one w from the start and one from the first step, and
    // then the farewell, without " too far".
    worker = nullptr;
    Step(2);
    EXPECT_EQ(*trace, "ww freed after its owner was destroyed");
}

TEST_F(RoutineTest, EndsOnAwaitingAMemberOfAnObjectAlreadyGone) {
    Ref<Worker> worker = Make<Worker>();
    // Count is called here but its body has not begun. The worker goes before it is awaited, so
    // neither a w nor the farewell is written.
    host->StartRoutine(host->AwaitLater(worker->Count(trace)));
    worker = nullptr;
    Step(2);
    EXPECT_EQ(*trace, "");
}

TEST_F(RoutineTest, SurvivesDisablingButNotDeactivation) {
    const Ref<Worker> worker = Make<Worker>();
    worker->farewell = ".";
    host->StartRoutine(worker->Count(trace));
    // A disabled host still runs its routine, which adds the second w.
    host->SetEnabled(false);
    Step();
    // Deactivating ends the routine and frees it, which writes the dot. Activating again does not
    // bring it back.
    host->GetSceneObject()->SetActive(false);
    host->GetSceneObject()->SetActive(true);
    Step();
    EXPECT_EQ(*trace, "ww.");
}

TEST_F(RoutineTest, AThrowReachesTheAwaiterAndThenTheLog) {
    host->StartRoutine(host->Catch());
    // The first step throws into the catch block, and the second throws past it into the log.
    Step(2);
    EXPECT_EQ(*trace, "dropped");
    EXPECT_EQ(TakeErrors("dropped [Tests::(anonymous namespace)::Host on Object]"), 1);
}

TEST_F(RoutineTest, OnlyGameTimeWaitsStopWithTheTimeScale) {
    Time::SetTimeScale(0);
    host->StartRoutine(host->Mark(WaitSeconds(1), "game "));
    host->StartRoutine(host->Mark(NextFixedStep(), "fixed "));
    host->StartRoutine(host->Mark(WaitRealSeconds(1), "real "));
    host->StartRoutine(host->Mark(EndOfFrame(), "end "));
    host->StartRoutine(host->Mark(NextFrame(), "frame "));
    StepSeconds(1);
    // The order follows the points within a frame, not the order in which the routines were
    // started. The game and fixed-step waits stay pending while the scale is 0.
    EXPECT_EQ(*trace, "frame end real ");
    Time::SetTimeScale(1);
    StepSeconds(1);
    EXPECT_EQ(*trace, "frame end real fixed game ");
}

}  // namespace
}  // namespace Tests
