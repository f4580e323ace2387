#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/Handle.h"

namespace Engine {

/// What a routine waits for. Made by the functions below, and given to co_await.
struct Wait {
    enum class eKind { Frame, GameTime, RealTime, FixedStep, EndOfFrame, Condition };

    eKind kind = eKind::Frame;
    double until = 0;
    std::function<bool()> condition;
};

/// Goes on at time scale 0.
[[nodiscard]] Wait NextFrame();
/// The two timed waits last at least one frame.
[[nodiscard]] Wait WaitSeconds(double gameSeconds);
[[nodiscard]] Wait WaitRealSeconds(double seconds);
[[nodiscard]] Wait NextFixedStep();
[[nodiscard]] Wait EndOfFrame();
/// Tests at once, then once a frame. The condition may capture the routine's locals by reference.
[[nodiscard]] Wait WaitUntil(std::function<bool()> condition);

class RoutinePromise;
class RunningRoutine;

/// A coroutine stepped by the frame. Calling one runs nothing: start it with Component::StartRoutine, or
/// co_await it from another routine, which receives its throw. It is a member of an Object or a free function,
/// never a lambda, and takes its parameters by value. It ends when its `this` is destroyed.
class [[nodiscard]] Routine {
public:
    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    explicit operator bool() const { return m_promise != nullptr; }

private:
    friend class RoutinePromise;
    friend class RunningRoutine;

    explicit Routine(RoutinePromise* promise) : m_promise(promise) {}

    RoutinePromise* m_promise = nullptr;
};

/// Refers to a started routine. Dropping it does not stop the routine; co_await waits for the routine's end.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RunningRoutine> routine) : m_routine(std::move(routine)) {}

    bool IsRunning() const;
    /// A routine that is stopped while it runs, by itself too, runs on to its next wait and is freed there.
    void Stop() const;

private:
    std::shared_ptr<RunningRoutine> m_routine;
};

/// The running routines. Game code starts them through a component, which also stops them when deactivated.
namespace Routines {

/// Runs the routine to its first wait. It ends with its host. `onStarted` is given the handle before the first step.
RoutineHandle Start(Routine routine, const Handle<Object>& host,
                    const std::function<void(const RoutineHandle&)>& onStarted = {});
void StopAll();

void StepFrameWaits();
void StepFixedWaits();
void StepEndOfFrameWaits();

}  // namespace Routines

class RoutinePromise {
public:
    struct Suspension {
        bool ready = false;

        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct Call : Suspension {
        Routine callee;

        void await_resume() const { RethrowFrom(callee); }
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { m_exception = std::current_exception(); }

    Suspension await_transform(Wait wait);
    Suspension await_transform(const RoutineHandle& other);
    Call await_transform(Routine callee);

protected:
    Routine Bind(std::coroutine_handle<> frame);

    Handle<const Object> m_self;

private:
    friend class Routine;
    friend class RunningRoutine;

    static void RethrowFrom(const Routine& finished);

    std::coroutine_handle<> m_frame;
    std::exception_ptr m_exception;
    RunningRoutine* m_runner = nullptr;
};

namespace Detail {

template <class T>
inline constexpr bool IsBorrowed = std::is_reference_v<T> || std::is_pointer_v<T>;
template <>
inline constexpr bool IsBorrowed<std::string_view> = true;
template <class T, std::size_t Size>
inline constexpr bool IsBorrowed<std::span<T, Size>> = true;

struct FreeRoutinePromise : RoutinePromise {
    Routine get_return_object() { return Bind(std::coroutine_handle<FreeRoutinePromise>::from_promise(*this)); }
};

struct MemberRoutinePromise : RoutinePromise {
    template <class... Args>
    explicit MemberRoutinePromise(const Object& self, const Args&...) {
        m_self = &self;
    }
    Routine get_return_object() { return Bind(std::coroutine_handle<MemberRoutinePromise>::from_promise(*this)); }
};

}  // namespace Detail
}  // namespace Engine

template <class... Args>
struct std::coroutine_traits<Engine::Routine, Args...> {
    static_assert(!(Engine::Detail::IsBorrowed<Args> || ...), "A routine takes its parameters by value");
    using promise_type = Engine::Detail::FreeRoutinePromise;
};

template <class Self, class... Args>
struct std::coroutine_traits<Engine::Routine, Self&, Args...> {
    static_assert(std::is_base_of_v<Engine::Object, Self>,
                  "A routine is a member of an Object or a free function, and takes its parameters by value");
    static_assert(!(Engine::Detail::IsBorrowed<Args> || ...), "A routine takes its parameters by value");
    using promise_type = Engine::Detail::MemberRoutinePromise;
};
