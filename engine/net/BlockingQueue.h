/*
 * Passes items between threads through a deque that one mutex guards.
 */
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>

namespace Engine {

/// A first-in first-out queue between threads.
template <class T>
class BlockingQueue {
public:
    void Add(T item) {
        const std::scoped_lock lock(m_mutex);
        m_items.push_back(std::move(item));
        m_added.notify_one();
    }

    std::optional<T> TryTake() {
        const std::scoped_lock lock(m_mutex);
        return TakeFirst();
    }

    /// Waits for an item; gives nothing only when asked to stop.
    std::optional<T> Take(const std::stop_token& stop) {
        std::unique_lock lock(m_mutex);
        // The condition is checked first, so an item already queued is handed out even after a
        // stop request. An empty queue after the wait therefore means stop.
        m_added.wait(lock, stop, [this] { return !m_items.empty(); });
        return TakeFirst();
    }

private:
    // Both callers hold the mutex, which this must not lock again.
    std::optional<T> TakeFirst() {
        if (m_items.empty()) return std::nullopt;
        std::optional<T> item = std::move(m_items.front());
        m_items.pop_front();
        return item;
    }

    std::mutex m_mutex;
    std::condition_variable_any m_added;
    std::deque<T> m_items;
};

}  // namespace Engine
