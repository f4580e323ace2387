/*
 * Checks how TaskManager brings work from other threads to the main one. Each piece of work
 * appends a letter to a shared trace, so the string shows both what ran and in which order. Work
 * posted from another thread waits for the next Step, while work posted on the main thread runs at
 * once.
 */
#include "framework/core/TaskManager.h"

#include <thread>

#include "engine/core/Time.h"
#include "tests/support/framework/FrameworkTest.h"

namespace KW {
namespace {

using Trace = std::shared_ptr<std::string>;

// The trace comes by value because a coroutine copies its parameters into its frame; a reference
// could dangle across the wait.
Engine::Routine AppendAfter(float realSeconds, Trace trace, char mark) {
    co_await WaitForRealtimeSeconds::Run(realSeconds);
    *trace += mark;
}

class TaskManagerTest : public Tests::FrameworkTest {
protected:
    std::function<void()> Append(char mark) {
        // Work that ran on the wrong thread would leave an exclamation mark in place of its
        // letter.
        return [trace = m_trace, mark] { *trace += TaskManager::IsMainThread() ? mark : '!'; };
    }

    Trace m_trace = std::make_shared<std::string>();
    Engine::Handle<TaskManager> m_manager = TaskManager::Instance();
};

TEST_F(TaskManagerTest, WorkFromOtherThreadsRunsInOrderPastAThrow) {
    std::thread([&] {
        TaskManager::RunOnMainThread(AppendAfter(0, m_trace, 'r'));
        TaskManager::RunOnMainThread(Append('a'));
        TaskManager::RunOnMainThread([] { throw std::runtime_error("broken"); });
        // The job waits for a thread that itself posts work, so a queue that stayed locked while
        // running its jobs would hang here. The new job still runs within the same Step.
        TaskManager::RunOnMainThread([&] { std::thread([&] { TaskManager::RunOnMainThread(Append('b')); }).join(); });
    }).join();
    TaskManager::RunOnMainThread(Append('m'));
    EXPECT_EQ(*m_trace, "m");
    EXPECT_TRUE(TaskManager::HasPendingJobs());

    Step();
    EXPECT_EQ(*m_trace, "mabr");
    EXPECT_FALSE(TaskManager::HasPendingJobs());
    EXPECT_EQ(TakeErrors("broken"), 1);
}

TEST_F(TaskManagerTest, DelaysFollowTheTimeScaleAndRealWaitsDoNot) {
    Engine::Time::SetTimeScale(0.5f);
    m_manager->RunDelayed(Engine::Callback<>::Unowned(Append('d')), 1);
    TaskManager::RunOnMainThread(AppendAfter(1, m_trace, 'r'));
    // The steps add up to 0.9, 1.1, 1.9 and 2.1 real seconds. The real wait ends after 1, while
    // the delay of 1 at half speed takes 2.
    for (auto [seconds, expected] : {std::pair{0.9, ""}, {0.2, "r"}, {0.8, "r"}, {0.2, "rd"}}) {
        StepSeconds(seconds);
        EXPECT_EQ(*m_trace, expected);
    }
}

TEST_F(TaskManagerTest, IsNotMadeAgainOnceDestroyed) {
    m_manager->DestroyImmediate();
    EXPECT_FALSE(TaskManager::Instance());
    // With the manager destroyed, posted work is dropped and does not pile up in the queue.
    std::thread([&] { TaskManager::RunOnMainThread(Append('a')); }).join();
    EXPECT_FALSE(TaskManager::HasPendingJobs());

    RestartEngine();
    EXPECT_TRUE(TaskManager::Instance());
}

}  // namespace
}  // namespace KW
