#include "engine/core/Routine.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

/// Whether a routine has been freed since the running list was last cleared of them: most passes free none.
bool g_freedSinceSweep = false;

}  // namespace

/// A started routine, with the chain of routines that it is awaiting.
class RunningRoutine {
public:
    RunningRoutine(Routine root, const Handle<Object>& host) : m_root(std::move(root)), m_host(host) {
        Push(*m_root.m_promise);
    }
    RunningRoutine(const RunningRoutine&) = delete;
    ~RunningRoutine() { Free(); }

    bool IsRunning() const { return !m_stopped && AreOwnersAlive(); }
    bool IsFreed() const { return m_calls.empty(); }

    void Stop() {
        m_stopped = true;
        if (!m_stepping) Free();
    }

    void StepIfDue(Wait::eKind pass) {
        if (m_stepping || IsFreed()) return;
        if (!IsRunning()) return Free();
        if (!MayBeDue(pass)) return;
        m_stepping = true;
        bool due = false;
        // Only a condition runs code of the routine's own, which may throw, and only the frame's pass asks it.
        if (m_wait.kind != Wait::eKind::Condition || pass != Wait::eKind::Frame)
            due = IsDue();
        else if (!Guarded(m_host.Get(), [&] { due = IsDue(); }))
            m_stopped = true;
        m_stepping = false;
        if (m_stopped) return Free();
        if (due) Step();
    }

    /// Runs to the next wait, through any routines that are called or return on the way.
    void Step() {
        m_stepping = true;
        m_waiting = false;
        while (!m_waiting && !IsFreed() && AreOwnersAlive()) {
            RoutinePromise& current = *m_calls.back();
            Resume(current);
            if (current.m_frame.done()) Return(current);
        }
        m_stepping = false;
        if (!IsRunning()) Free();
    }

    void Await(Wait wait) {
        m_wait = std::move(wait);
        m_waitFrame = Time::FrameCount();
        m_waiting = true;
    }

    void Push(RoutinePromise& callee) {
        callee.m_runner = this;
        m_calls.push_back(&callee);
        if (!callee.m_self) {
            // A member of an object already gone ends the routine before it runs.
            if (callee.m_self.Token()) m_orphaned = true;
            return;
        }
        // The destructors of a routine's locals may use its `this`, even when it ends because that was destroyed.
        ++callee.m_self.Token()->keepers;
        m_kept.push_back(callee.m_self);
    }

private:
    static void Resume(RoutinePromise& routine) {
        if (!routine.m_self) return routine.m_frame.resume();
        const auto pin = routine.m_self.operator->();
        routine.m_frame.resume();
    }

    void Return(RoutinePromise& finished) {
        if (m_calls.size() == 1) {
            if (finished.m_exception) Guarded(m_host.Get(), [&] { std::rethrow_exception(finished.m_exception); });
            return Free();
        }
        m_calls.pop_back();
        if (!m_kept.empty() && m_kept.back() == finished.m_self) ReleaseNewestKept();
    }

    /// What IsDue can tell without the clocks or the condition: most routines wait for a pass other than this one.
    bool MayBeDue(Wait::eKind pass) const {
        using enum Wait::eKind;
        if (m_wait.kind == FixedStep || m_wait.kind == EndOfFrame) return m_wait.kind == pass;
        return pass == Frame && Time::FrameCount() != m_waitFrame;
    }

    /// Once MayBeDue has said yes.
    bool IsDue() const {
        using enum Wait::eKind;
        constexpr double Rounding = 1e-6;
        switch (m_wait.kind) {
            case GameTime: return Time::PreciseNow() + Rounding >= m_wait.until;
            case RealTime: return Time::RealtimeSinceStartup() + Rounding >= m_wait.until;
            case Condition: return m_wait.condition();
            default: return true;
        }
    }

    /// The objects of the calls are those kept, which are read without a visit to each call's frame.
    bool AreOwnersAlive() const {
        return m_host && !m_orphaned &&
               std::ranges::all_of(m_kept, [](const Handle<const Object>& self) { return static_cast<bool>(self); });
    }

    void Free() {
        g_freedSinceSweep = true;
        m_stopped = true;
        m_calls.clear();
        m_wait = {};
        m_root = Routine();
        while (!m_kept.empty()) ReleaseNewestKept();
    }

    void ReleaseNewestKept() {
        const Handle<const Object> kept = std::move(m_kept.back());
        m_kept.pop_back();
        kept.Token()->Unkeep();
    }

    Routine m_root;
    Handle<Object> m_host;
    std::vector<RoutinePromise*> m_calls;      ///< Outermost first; each frame owns the next.
    std::vector<Handle<const Object>> m_kept;  ///< The object of each call that has one, in the order of the calls.
    Wait m_wait;
    int m_waitFrame = 0;
    bool m_waiting = false;
    bool m_stepping = false;
    bool m_stopped = false;
    bool m_orphaned = false;
};

namespace {

Global<std::vector<std::shared_ptr<RunningRoutine>>> g_running;

/// What the passes under way hold. Nothing leaves the running list during a pass, so that a pass walks the list
/// itself rather than a copy: those that are freed leave it once the outermost pass ends, and those that StopAll takes
/// away are held until then, since one of them may be the routine that is stepping. Empty between passes, so it needs
/// no reset.
struct Passes {
    int depth = 0;
    int stops = 0;  ///< StopAll's calls, by which a pass sees that its list was taken away.
    std::vector<std::shared_ptr<RunningRoutine>> stopped;
};

Passes g_passes;

void StepAll(Wait::eKind pass) {
    // Those that this pass starts are added at the end, and wait for the next.
    const std::vector<std::shared_ptr<RunningRoutine>>& running = *g_running;
    const std::size_t count = running.size();
    const int stops = g_passes.stops;
    // Each routine is read in every pass, most to find that it waits for another: their reads overlap.
    for (std::size_t i = 0; i < count; ++i) __builtin_prefetch(running[i].get());
    {
        ++g_passes.depth;
        const ScopeGuard left([] { --g_passes.depth; });
        for (std::size_t i = 0; i < count && g_passes.stops == stops; ++i) running[i]->StepIfDue(pass);
    }
    if (g_passes.depth > 0) return;
    if (std::exchange(g_freedSinceSweep, false))
        std::erase_if(*g_running, [](const auto& routine) { return routine->IsFreed(); });
    g_passes.stopped.clear();
}

Wait WaitFor(Wait::eKind kind, double until = 0) { return {kind, until, {}}; }

}  // namespace

Wait NextFrame() { return WaitFor(Wait::eKind::Frame); }

Wait WaitSeconds(double gameSeconds) { return WaitFor(Wait::eKind::GameTime, Time::PreciseNow() + gameSeconds); }

Wait WaitRealSeconds(double seconds) { return WaitFor(Wait::eKind::RealTime, Time::RealtimeSinceStartup() + seconds); }

Wait NextFixedStep() { return WaitFor(Wait::eKind::FixedStep); }

Wait EndOfFrame() { return WaitFor(Wait::eKind::EndOfFrame); }

Wait WaitUntil(std::function<bool()> condition) { return {Wait::eKind::Condition, 0, std::move(condition)}; }

Routine::Routine(Routine&& other) noexcept : m_promise(std::exchange(other.m_promise, nullptr)) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    const Routine old(std::exchange(m_promise, std::exchange(other.m_promise, nullptr)));
    return *this;
}

Routine::~Routine() {
    if (m_promise) m_promise->m_frame.destroy();
}

bool RoutineHandle::IsRunning() const { return m_routine && m_routine->IsRunning(); }

void RoutineHandle::Stop() const {
    // Freeing the routine's locals may overwrite this very handle.
    if (const std::shared_ptr<RunningRoutine> routine = m_routine) routine->Stop();
}

Routine RoutinePromise::Bind(std::coroutine_handle<> frame) {
    m_frame = frame;
    return Routine(this);
}

RoutinePromise::Suspension RoutinePromise::await_transform(Wait wait) {
    if (wait.kind == Wait::eKind::Condition && wait.condition()) return {true};
    m_runner->Await(std::move(wait));
    return {false};
}

RoutinePromise::Suspension RoutinePromise::await_transform(const RoutineHandle& other) {
    return await_transform(WaitUntil([other] { return !other.IsRunning(); }));
}

RoutinePromise::Call RoutinePromise::await_transform(Routine callee) {
    if (callee) m_runner->Push(*callee.m_promise);
    return {{!callee}, std::move(callee)};
}

void RoutinePromise::RethrowFrom(const Routine& finished) {
    if (finished && finished.m_promise->m_exception) std::rethrow_exception(finished.m_promise->m_exception);
}

RoutineHandle Routines::Start(Routine routine, const Handle<Object>& host,
                              const std::function<void(const RoutineHandle&)>& onStarted) {
    if (!routine) return {};
    const auto running = std::make_shared<RunningRoutine>(std::move(routine), host);
    g_running->push_back(running);
    const RoutineHandle handle(running);
    if (onStarted) onStarted(handle);
    running->Step();
    return handle;
}

void Routines::StopAll() {
    std::vector<std::shared_ptr<RunningRoutine>> stopped = std::exchange(*g_running, {});
    ++g_passes.stops;
    for (const auto& routine : stopped) routine->Stop();
    if (g_passes.depth > 0) std::ranges::move(stopped, std::back_inserter(g_passes.stopped));
}

void Routines::StepFrameWaits() { StepAll(Wait::eKind::Frame); }

void Routines::StepFixedWaits() { StepAll(Wait::eKind::FixedStep); }

void Routines::StepEndOfFrameWaits() { StepAll(Wait::eKind::EndOfFrame); }

}  // namespace Engine
