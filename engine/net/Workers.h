#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Routine.h"

/// The process's pool of worker threads, for work that would stall a frame. A job touches no engine object: it takes
/// values, and gives a value back through its future.
namespace Engine::Workers {

/// Jobs start in the order given. `job` must not throw; `Run` takes one that may.
void Post(std::function<void()> job);

/// The future holds the job's result or what it threw. Dropping the future does not wait for the job.
template <class Job>
std::future<std::invoke_result_t<Job>> Run(Job job) {
    auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Job>()>>(std::move(job));
    auto result = task->get_future();
    Post([task] { (*task)(); });
    return result;
}

template <class Result>
bool IsDone(const std::future<Result>& result) {
    return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

/// For a routine to co_await. It lasts a frame at least, so that the speed of a thread decides nothing.
template <class Result>
Wait Finish(const std::future<Result>& result) {
    return WaitUntil(
        [&result, isFirstTest = true]() mutable { return !std::exchange(isFirstTest, false) && IsDone(result); });
}

/// Blocks until no job is queued or running. A virtual clock is held with this.
void WaitForAll();

}  // namespace Engine::Workers
