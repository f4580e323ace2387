#include "engine/net/BeforeSending.h"

#include <thread>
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
const std::thread::id g_mainThread = std::this_thread::get_id();

}  // namespace

void SetBeforeSending(std::function<void()> hook) { g_hook->run = std::move(hook); }

void RunBeforeSending() {
    // The hook and what it sends belong to the main thread. A connection's own thread that sends (a listener that
    // answers what it heard) goes without it, and does not touch the hook while the main thread may be running it.
    if (std::this_thread::get_id() != g_mainThread) return;
    Hook& hook = *g_hook;
    if (!hook.run || hook.isRunning) return;
    const ScopedValue running(hook.isRunning, true);
    // The hook may set another in its place.
    const std::function<void()> run = hook.run;
    run();
}

}  // namespace Engine
