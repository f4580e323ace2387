#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/SingletonComponent.h"

namespace Brim {

class IIdleState {
public:
    virtual ~IIdleState() = default;

    virtual void PlayIdle() = 0;
    /// The bounds of the pause, in seconds, before anyone else may fidget.
    virtual float MinWaitTime() const = 0;
    virtual float MaxWaitTime() const = 0;
};

/// Keeps the players who are in one state of their controller from fidgeting all at once, or all alike.
class IdleManager : public KW::SingletonComponent<IdleManager> {
public:
    /// One that is waiting already keeps its one place.
    void QueueIdle(std::string_view state, const Engine::Handle<IIdleState>& idle);
    /// `weight`, less the share `mod` for each recent time that the clip was chosen.
    float GetIdleWeight(std::string_view state, int index, float weight, float mod);
    void SetIdle(std::string_view state, int index);

private:
    struct IdlePool {
        std::vector<Engine::Handle<IIdleState>> m_idles;
        std::map<int, int> m_indices;  ///< How often each clip has been chosen.
        float m_nextTime = 0;
        float m_resetTime = -1;
    };

    void Update() override;
    IdlePool& PoolOf(std::string_view state) { return m_pools[std::string(state)]; }

    std::map<std::string, IdlePool> m_pools;
};

}  // namespace Brim
