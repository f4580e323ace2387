/*
 * Reports failed checks in two ways: LogError tells the listeners of OnFailed, then analytics, and
 * lets the caller carry on, while the two throwing functions raise an exception and report nothing
 * themselves.
 */
#include "framework/core/Assert.h"

#include "engine/core/Global.h"
#include "engine/core/ScopeGuard.h"
#include "engine/platform/StackTrace.h"
#include "framework/core/AnalyticsRelay.h"

namespace KW::Assert {
namespace {

struct Reporting {
    Engine::Event<Failure> failed;
    bool sending = false;
};

Engine::Global<Reporting> g_reporting;

void SendToAnalytics(const Failure& failure) {
    // A check that fails inside analytics would otherwise report itself for ever.
    if (g_reporting->sending) return;
    // Set before Log runs, so a failure raised by one of its listeners still reaches OnFailed but
    // is not sent again.
    const Engine::ScopedValue sending(g_reporting->sending, true);

    const std::string trace = Engine::StackTrace();
    AnalyticsRelay::Log("assert", {{"error", "True"},
                                   {"message", failure.message},
                                   {"context", failure.context},
                                   {"stacktrace", trace.empty() ? "null" : trace}});
}

}  // namespace

Engine::Event<Failure>& OnFailed() { return g_reporting->failed; }

// A null or destroyed context is reported as "null", since only a living object is asked for its
// name.
void LogError(std::string_view message, const Engine::Object* context) {
    const Failure failure{std::string(message), context && !context->IsDestroyed() ? context->DebugName() : "null"};
    OnFailed().Raise(failure);
    SendToAnalytics(failure);
}

// `condition` is what must hold; the exception comes when it is false.
void Throw(bool condition, std::string_view message) {
    if (!condition) throw std::runtime_error(std::string(message));
}

void ThrowFormatException(bool condition, std::string_view message) {
    if (!condition) throw FormatError(std::string(message));
}

}  // namespace KW::Assert
