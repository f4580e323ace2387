#pragma once

#include <string_view>

#include "engine/core/Object.h"

namespace Engine {

class Animator;

struct AnimatorStateInfo {
    std::string_view name;
    int layer = 0;
    float normalizedTime = 0;  ///< 1 at the end of the state's motion; it counts on past that.
    float length = 0;          ///< Seconds.
};

/// Code on a state of a controller. Every animator has instances of its own.
class StateBehaviour : public Object {
public:
    /// Once, when its animator wakes.
    virtual void OnAnimatorAwake(Animator& /*animator*/) {}
    /// When the transition into the state begins.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    /// In every frame while the state is current, unless it does nothing: one left as it is here is called once.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) { m_isUpdateEmpty = true; }
    /// When the transition out of the state begins, or the animator is disabled or rebound.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}

    bool UpdatesState() const { return !m_isUpdateEmpty; }

private:
    bool m_isUpdateEmpty = false;
};

}  // namespace Engine
