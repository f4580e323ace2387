/*
 * Prints a message, if its level calls for it, on the thread that wrote it, then raises it to
 * listeners at once on the main thread or queues it for DeliverFromOtherThreads. Exceptions come
 * in through Guarded, which catches what an action throws and passes it to
 * Log::UnobservedException; a listener may mark it observed there, and otherwise it is logged as
 * an error. The flags against re-entry are plain bools, so DeliverFromOtherThreads belongs on the
 * main thread too.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Global.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/UnobservedException.h"

namespace Engine {
namespace {

const std::thread::id g_mainThread = std::this_thread::get_id();
std::atomic<eLogLevel> g_printLevel = eLogLevel::Warning;
std::atomic<bool> g_printing = true;
Global<Event<LogMessage>> g_onMessage;
bool g_delivering = false;

std::mutex g_mutex;
std::vector<LogMessage> g_fromOtherThreads;

void Print(const LogMessage& message) {
    if (!g_printing || message.level < g_printLevel) return;
    // Indexed by eLogLevel, so a new level needs its label at the same position; the test above
    // also relies on the enum rising in severity.
    constexpr const char* Labels[] = {"info", "warning", "error"};
    const std::string context = message.context.empty() ? "" : " [" + message.context + "]";
    std::fprintf(stderr, "%s: %s%s\n", Labels[static_cast<int>(message.level)], message.text.c_str(), context.c_str());
}

// Write prints before it comes here, so what a listener logs can still reach standard error
// although it is not raised.
void Deliver(const LogMessage& message) {
    // A listener that logs would otherwise hear itself for ever.
    if (g_delivering) return;
    const ScopedValue delivering(g_delivering, true);
    g_onMessage->Raise(message);
}

void Write(eLogLevel level, std::string_view text, const Object* context, bool isException = false) {
    LogMessage message{level, std::string(text), context ? context->DebugName() : "", isException};
    Print(message);
    if (std::this_thread::get_id() == g_mainThread) return Deliver(message);
    const std::lock_guard lock(g_mutex);
    constexpr std::size_t MaxWaiting = 1000;
    // With 1000 messages waiting, further ones are dropped for listeners, so the queue stays
    // bounded if nothing drains it.
    if (g_fromOtherThreads.size() < MaxWaiting) g_fromOtherThreads.push_back(std::move(message));
}

}  // namespace

void Log::Info(std::string_view text, const Object* context) { Write(eLogLevel::Info, text, context); }

void Log::Warning(std::string_view text, const Object* context) { Write(eLogLevel::Warning, text, context); }

void Log::Error(std::string_view text, const Object* context) { Write(eLogLevel::Error, text, context); }

void Log::CurrentException(const Object* context) {
    try {
        // Rethrows the exception being handled to learn its type; with none being handled, a bare
        // throw ends the program through std::terminate.
        throw;
    } catch (const std::exception& exception) {
        Write(eLogLevel::Error, exception.what(), context, true);
    } catch (...) {
        Write(eLogLevel::Error, "Unknown exception", context, true);
    }
}

Event<LogMessage>& Log::OnMessage() { return *g_onMessage; }

namespace {

Global<Event<UnobservedException&>> g_onUnobserved;
bool g_raisingUnobserved = false;

// The exception that this one was wrapped around, as by std::throw_with_nested, or null when it
// wraps nothing, which ends the walk in Log::UnobservedException.
std::exception_ptr Nested(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::nested_exception& nested) {
        return nested.nested_ptr();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

Event<UnobservedException&>& OnUnobservedException() { return *g_onUnobserved; }

std::string DescribeException(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& caught) {
        return TypeName(typeid(caught)) + ": " + caught.what();
    } catch (...) {
        return "Unknown exception";
    }
}

std::string ExceptionMessage(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "Unknown exception";
    }
}

void Log::UnobservedException(const Object* context) {
    const std::exception_ptr current = std::current_exception();
    // A listener that throws is only logged, or it would hear of its own throw for ever.
    if (current && !g_raisingUnobserved && std::this_thread::get_id() == g_mainThread) {
        Engine::UnobservedException unobserved{.text = DescribeException(current), .inner = current};
        // Listeners get the first wrapped exception as inner, or the exception itself if it wraps
        // none, while the text names the whole chain, as in "A: x ---> B: y".
        if (const std::exception_ptr nested = Nested(current)) unobserved.inner = nested;
        for (std::exception_ptr link = Nested(current); link; link = Nested(link))
            unobserved.text += " ---> " + DescribeException(link);
        {
            const ScopedValue raising(g_raisingUnobserved, true);
            g_onUnobserved->Raise(unobserved);
        }
        if (unobserved.observed) return;
    }
    // Logs the outermost message without the chain, and rethrows to get it, so this has to run
    // inside the caller's catch block.
    CurrentException(context);
}

void Log::SetPrintLevel(eLogLevel level) { g_printLevel = level; }

void Log::SetPrinting(bool printing) { g_printing = printing; }

void Log::DeliverFromOtherThreads() {
    std::vector<LogMessage> messages;
    {
        const std::lock_guard lock(g_mutex);
        // Swapping keeps the lock short, so other threads can go on logging while listeners run;
        // what they add waits for the next call.
        messages.swap(g_fromOtherThreads);
    }
    for (const LogMessage& message : messages) Deliver(message);
}

namespace {

/// An action under way on this thread and the object that it is about, which is struck out if its memory goes
/// meanwhile. Kept on the stack and linked from the innermost, rather than watched through a handle, since actions
/// run by the million and seldom throw, and a handle's watch is an atomic count.
struct GuardedAction {
    const Object* context;
    GuardedAction* outer;
};

thread_local GuardedAction* t_innermost = nullptr;

}  // namespace

bool Guarded(const Object* context, FunctionRef<void()> action) {
    // The action may destroy the object that it is about.
    GuardedAction guarded{context, t_innermost};
    t_innermost = &guarded;
    try {
        action();
        t_innermost = guarded.outer;
        return true;
    } catch (...) {
        // Unlinked before reporting, because listeners may run guarded actions of their own and
        // this entry dies with the stack frame.
        t_innermost = guarded.outer;
        // The context is null here if ForgetGuarded struck it out; if the memory is still there,
        // the object may yet count as destroyed and is then not named.
        Log::UnobservedException(guarded.context && !guarded.context->IsDestroyed() ? guarded.context : nullptr);
        return false;
    }
}

void Detail::ForgetGuarded(const Object* object) {
    for (GuardedAction* guarded = t_innermost; guarded; guarded = guarded->outer) {
        if (guarded->context == object) guarded->context = nullptr;
    }
}

}  // namespace Engine
