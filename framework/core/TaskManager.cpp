#include "framework/core/TaskManager.h"

#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace KW {
namespace {

/// A queue that any thread may add to. While it is closed, what is added is dropped.
template <class Job>
class JobQueue {
public:
    void Add(Job job) {
        const std::lock_guard lock(m_mutex);
        if (m_open) m_jobs.push_back(std::move(job));
    }

    std::optional<Job> Take() {
        const std::lock_guard lock(m_mutex);
        if (m_jobs.empty()) return std::nullopt;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        return job;
    }

    bool IsEmpty() const {
        const std::lock_guard lock(m_mutex);
        return m_jobs.empty();
    }

    /// Drops whatever is waiting, outside the lock.
    void Reset(bool open) {
        std::deque<Job> dropped;
        const std::lock_guard lock(m_mutex);
        m_jobs.swap(dropped);
        m_open = open;
    }

private:
    mutable std::mutex m_mutex;
    std::deque<Job> m_jobs;
    bool m_open = false;
};

struct Slot {
    Engine::Handle<TaskManager> instance;
    bool active = true;
};

Engine::Global<Slot> g_slot;

// Not Globals, since a worker may still be running across a reset. The manager opens and empties them.
JobQueue<std::function<void()>> g_pendingActions;
JobQueue<Engine::Routine> g_pendingRoutines;
const std::thread::id g_mainThread = std::this_thread::get_id();

Engine::Routine RunDelayedCo(Engine::Callback<> method, float delay) {
    co_await Engine::WaitSeconds(delay);
    method();
}

}  // namespace

Engine::Handle<TaskManager> TaskManager::Instance() {
    if (!g_slot->instance && g_slot->active) {
        const Engine::Handle<Engine::SceneObject> object = Engine::SceneObject::Create("TaskManager");
        Engine::Scenes::Persistent()->Adopt(object);
        g_slot->instance = object->AddComponent<TaskManager>();
    }
    return g_slot->instance;
}

bool TaskManager::IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

void TaskManager::RunOnMainThread(std::function<void()> method) {
    if (!method) return;
    if (IsMainThread()) {
        method();
    } else {
        g_pendingActions.Add(std::move(method));
    }
}

void TaskManager::RunOnMainThread(Engine::Routine routine) {
    if (!IsMainThread()) {
        g_pendingRoutines.Add(std::move(routine));
    } else if (const Engine::Handle<TaskManager> manager = Instance()) {
        manager->StartRoutine(std::move(routine));
    }
}

bool TaskManager::HasPendingJobs() { return !g_pendingActions.IsEmpty() || !g_pendingRoutines.IsEmpty(); }

void TaskManager::RunDelayed(Engine::Callback<> method, float delay) {
    StartRoutine(RunDelayedCo(std::move(method), delay));
}

void TaskManager::Awake() {
    g_pendingActions.Reset(true);
    g_pendingRoutines.Reset(true);
}

void TaskManager::Update() {
    while (const auto action = g_pendingActions.Take()) Engine::Guarded(this, *action);
    while (auto routine = g_pendingRoutines.Take()) StartRoutine(std::move(*routine));
}

void TaskManager::OnDestroy() {
    *g_slot = {.instance = nullptr, .active = false};
    g_pendingActions.Reset(false);
    g_pendingRoutines.Reset(false);
}

Engine::Routine WaitForRealtimeSeconds::Run(float seconds) {
    const double end = Engine::Time::RealtimeSinceStartup() + seconds;
    while (Engine::Time::RealtimeSinceStartup() < end) co_await Engine::NextFrame();
}

}  // namespace KW
