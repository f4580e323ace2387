/*
 * Gives waiting players their turns to fidget, one pool for each animator state. Update draws a
 * random waiter once the pool's pause is over and sets the next pause from that waiter's bounds.
 */
#include "game/match/figure/IdleManager.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr float MEMORY_SECONDS = 5;

}  // namespace

ENGINE_REGISTER(IdleManager);

void IdleManager::QueueIdle(std::string_view state, const Handle<IIdleState>& idle) {
    std::vector<Handle<IIdleState>>& waiting = PoolOf(state).m_idles;
    if (std::ranges::find(waiting, idle) == waiting.end()) waiting.push_back(idle);
}

float IdleManager::GetIdleWeight(std::string_view state, int index, float weight, float mod) {
    // A weight of 10 with a mod of 0.1 falls to 8.1 after two choices; an index not yet chosen
    // counts as 0 and keeps its full weight.
    return weight * std::pow(1 - mod, static_cast<float>(PoolOf(state).m_indices[index]));
}

void IdleManager::SetIdle(std::string_view state, int index) {
    IdlePool& pool = PoolOf(state);
    ++pool.m_indices[index];
    // Each choice restarts the clock, so the counts are cleared together after five seconds
    // without one.
    pool.m_resetTime = Time::LevelNow() + MEMORY_SECONDS;
}

void IdleManager::Update() {
    const float now = Time::LevelNow();
    for (auto& [state, pool] : m_pools) {
        if (pool.m_resetTime >= 0 && now >= pool.m_resetTime) {
            pool.m_indices.clear();
            pool.m_resetTime = -1;
        }
        if (pool.m_idles.empty() || now <= pool.m_nextTime) continue;

        const auto turn = pool.m_idles.begin() + Random::Shared().Range(0, static_cast<int>(pool.m_idles.size()));
        const Handle<IIdleState> idle = std::move(*turn);
        pool.m_idles.erase(turn);
        // A waiter that is gone costs no pause, so another is drawn next frame.
        if (!idle) continue;
        idle->PlayIdle();
        pool.m_nextTime = now + Random::Shared().Range(idle->MinWaitTime(), idle->MaxWaitTime());
    }
}

}  // namespace Brim
