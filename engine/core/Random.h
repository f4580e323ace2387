#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

/// A seeded stream of random numbers that is the same on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 0);

    /// The stream for whatever can change an outcome.
    static Random& Shared();
    /// The stream for sound, crowd and particles, which nothing else may touch.
    static Random& Cosmetic();
    /// Seeds the two streams above, and the sequence that NewSeed gives. Until then they follow the machine's entropy.
    static void SeedAll(std::uint64_t seed);
    /// A seed for a stream of one's own, where any seed will do.
    static std::uint64_t NewSeed();

    void Seed(std::uint64_t seed);
    std::uint32_t NextBits();
    /// Moves on as that many draws would, without making them.
    void Skip(int draws) { m_state += static_cast<std::uint64_t>(draws) * kStep; }
    /// From 0 up to, but not including, 1.
    float NextFloat();
    /// From `min` up to, but not including, `max`; `min` when they are equal.
    int Range(int min, int max);
    float Range(float min, float max);
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();

private:
    /// What each draw adds to the state.
    static constexpr std::uint64_t kStep = 0x9E3779B97F4A7C15;

    std::uint64_t m_state = 0;
};

}  // namespace Engine
