/*
 * Stacks each created global with its reset function, and unwinds that stack until it is empty.
 */
#include "engine/core/Global.h"

#include <mutex>
#include <vector>

namespace Engine {
namespace {

struct Remembered {
    void* global;
    void (*reset)(void*);
};

std::mutex g_mutex;

std::vector<Remembered>& RememberedGlobals() {
    // Built on the first call, so static initializers in other files can already use it.
    static std::vector<Remembered> globals;
    return globals;
}

// Returns with g_mutex released, so that the reset run afterwards can reach RememberGlobal without
// deadlock.
bool TakeNewest(Remembered& newest) {
    const std::lock_guard lock(g_mutex);
    if (RememberedGlobals().empty()) return false;
    newest = RememberedGlobals().back();
    RememberedGlobals().pop_back();
    return true;
}

}  // namespace

void Detail::RememberGlobal(void* global, void (*reset)(void*)) {
    const std::lock_guard lock(g_mutex);
    RememberedGlobals().push_back({global, reset});
}

void ResetGlobals() {
    // One at a time, since throwing one away may bring another back.
    for (Remembered newest{}; TakeNewest(newest);) newest.reset(newest.global);
}

}  // namespace Engine
