#pragma once

#include <vector>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/scene/Frame.h"

namespace Engine {

/// Calls `Advance()` on every enabled component of a kind, in the frame's animation phase and in order of waking.
/// A kind whose `IsIdle()` says that advancing would do nothing is passed over without the call.
template <class T>
class Animated {
public:
    static void Add(T& component) { g_components->emplace_back(&component); }

    static void AdvanceAll() {
        std::erase(*g_components, nullptr);
        for (std::size_t i = 0; i < g_components->size(); ++i) {
            T* component = (*g_components)[i].Get();
            if (component && component->IsActiveAndEnabled() && !IsIdle(*component))
                Guarded(component, [&] { component->Advance(); });
        }
    }

private:
    static bool IsIdle(const T& component) {
        if constexpr (requires { component.IsIdle(); })
            return component.IsIdle();
        else
            return false;
    }

    static inline Global<std::vector<Handle<T>>> g_components;
};

/// Timelines come first, since they pose the animators that they are bound to.
enum eAnimationOrder { TimelineOrder, AnimatorOrder, ClipPlayerOrder };

}  // namespace Engine
