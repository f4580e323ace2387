#include "engine/net/Workers.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace Engine::Workers {
namespace {

/// Jobs mostly wait for a disk or the network, so this does not follow the number of cores.
constexpr size_t kMaxThreads = 8;

/// Starts threads as they are needed. At exit it finishes what is queued, which may be a file being saved.
class Pool {
public:
    void Post(std::function<void()> job) {
        const std::scoped_lock lock(m_mutex);
        m_queue.push_back(std::move(job));
        ++m_unfinished;
        if (m_threads.size() < std::min(m_unfinished, kMaxThreads))
            m_threads.emplace_back([this](std::stop_token stop) { Work(stop); });
        m_jobQueued.notify_one();
    }

    void WaitForAll() {
        std::unique_lock lock(m_mutex);
        m_allFinished.wait(lock, [this] { return m_unfinished == 0; });
    }

private:
    void Work(const std::stop_token& stop) {
        std::unique_lock lock(m_mutex);
        while (m_jobQueued.wait(lock, stop, [this] { return !m_queue.empty(); })) {
            std::function<void()> job = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
            if (--m_unfinished == 0) m_allFinished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable_any m_jobQueued;
    std::condition_variable m_allFinished;
    std::deque<std::function<void()>> m_queue;
    size_t m_unfinished = 0;
    std::vector<std::jthread> m_threads;  ///< Last, so that they are joined while the rest still stands.
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

void Post(std::function<void()> job) { ThePool().Post(std::move(job)); }

void WaitForAll() { ThePool().WaitForAll(); }

}  // namespace Engine::Workers
