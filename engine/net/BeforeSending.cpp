#include "engine/net/BeforeSending.h"

#include <utility>

#include "engine/core/Global.h"
#include "engine/core/ScopeGuard.h"

namespace Engine {
namespace {

struct Hook {
    std::function<void()> run;
    bool isRunning = false;
};

Global<Hook> g_hook;

}  // namespace

void SetBeforeSending(std::function<void()> hook) { g_hook->run = std::move(hook); }

void RunBeforeSending() {
    Hook& hook = *g_hook;
    if (!hook.run || hook.isRunning) return;
    const ScopedValue running(hook.isRunning, true);
    // The hook may set another in its place.
    const std::function<void()> run = hook.run;
    run();
}

}  // namespace Engine
