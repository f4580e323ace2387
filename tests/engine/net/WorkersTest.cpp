/*
 * Checks that a job's result or exception reaches its future from another thread, and that a
 * waiting job leaves the others free to run.
 */
#include "engine/net/Workers.h"

#include <gtest/gtest.h>

#include <latch>

namespace Engine {
namespace {

TEST(Workers, HandBackResultsAndErrors) {
    auto thread = Workers::Run([] { return std::this_thread::get_id(); });
    auto failure = Workers::Run([] { throw std::runtime_error("no"); });
    Workers::WaitForAll();
    ASSERT_TRUE(Workers::IsDone(thread));
    EXPECT_NE(thread.get(), std::this_thread::get_id());
    EXPECT_THROW(failure.get(), std::runtime_error);
}

TEST(Workers, ABlockedJobDoesNotHoldUpTheOthers) {
    constexpr int kJobs = 100;
    std::latch othersRan(kJobs);
    // Needs all 100 later jobs to finish first, so if any were queued behind it, WaitForAll could
    // not complete.
    auto blocked = Workers::Run([&] { othersRan.wait(); });
    EXPECT_FALSE(Workers::IsDone(blocked));
    for (int i = 0; i < kJobs; ++i) Workers::Post([&] { othersRan.count_down(); });
    Workers::WaitForAll();
    EXPECT_TRUE(Workers::IsDone(blocked));
}

}  // namespace
}  // namespace Engine
