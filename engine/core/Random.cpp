/*
 * Adds a fixed step to a 64-bit state and hashes the sum, so seed and draw count alone decide each
 * number. Floats, ranges and points all build on NextBits. One stream seeds the other two, then
 * serves NewSeed.
 */
#include "engine/core/Random.h"

#include <random>

#include "engine/core/Global.h"

namespace Engine {
namespace {

std::uint64_t NextLong(Random& random) {
    const std::uint64_t high = random.NextBits();
    return high << 32 | random.NextBits();
}

std::uint64_t Entropy() {
    std::random_device device;
    return std::uint64_t{device()} << 32 | device();
}

struct Streams {
    explicit Streams(std::uint64_t seed = Entropy())
        : seeds(seed), shared(NextLong(seeds)), cosmetic(NextLong(seeds)) {}

    // Must stay declared first: members initialise in this order, and the other two take their
    // seeds from it.
    Random seeds;
    Random shared;
    Random cosmetic;
};

Global<Streams> g_streams;

}  // namespace

Random::Random(std::uint64_t seed) : m_state(seed) {}

Random& Random::Shared() { return g_streams->shared; }
Random& Random::Cosmetic() { return g_streams->cosmetic; }
void Random::SeedAll(std::uint64_t seed) { *g_streams = Streams(seed); }
std::uint64_t Random::NewSeed() { return NextLong(g_streams->seeds); }

void Random::Seed(std::uint64_t seed) { m_state = seed; }

// SplitMix64: neighbouring seeds give unrelated streams, and the standard distributions differ between libraries.
std::uint32_t Random::NextBits() {
    std::uint64_t mixed = m_state += kStep;
    mixed = (mixed ^ mixed >> 30) * 0xBF58476D1CE4E5B9;
    mixed = (mixed ^ mixed >> 27) * 0x94D049BB133111EB;
    return static_cast<std::uint32_t>((mixed ^ mixed >> 31) >> 32);
}

// A float holds 24 bits exactly, so the result never rounds up to 1.
float Random::NextFloat() { return static_cast<float>(NextBits() >> 8) * 0x1p-24f; }

int Random::Range(int min, int max) {
    // In double, since max - min can overflow int. For -2 to 3, bits of 0x80000000 give 2.5, cut
    // to 2, so 0.
    const double span = static_cast<double>(max) - min;
    return static_cast<int>(min + static_cast<std::int64_t>(NextBits() * 0x1p-32 * span));
}

float Random::Range(float min, float max) { return LerpUnclamped(min, max, NextFloat()); }

// The braces fix the order of the draws.
Vector2 Random::InsideUnitCircle() {
    while (true) {
        const Vector2 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (SqrLength(point) <= 1) return point;
    }
}

Vector3 Random::InsideUnitSphere() {
    // Points outside are redrawn, so the count of draws varies, three per try.
    while (true) {
        const Vector3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (SqrLength(point) <= 1) return point;
    }
}

}  // namespace Engine
