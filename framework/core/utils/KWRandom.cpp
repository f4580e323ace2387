#include "framework/core/utils/KWRandom.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Time.h"

namespace KW {

KWRandom::KWRandom() : Seed(static_cast<int>(std::fmod(Engine::Time::UtcNow(), 1.0) * 1000.0)) {}

float KWRandom::Random() {
    const float x = std::sin(static_cast<float>(Seed)) * 1000000.0f;
    Seed = static_cast<int>(static_cast<unsigned>(Seed) + 1u);
    return x - std::floor(x);
}

float KWRandom::Range(float min, float max) { return (max - min) * Random() + min; }

int KWRandom::Range(int min, int max) {
    const auto span = static_cast<float>(std::int64_t{max} - min);
    return static_cast<int>(min + static_cast<std::int64_t>(std::floor(Random() * span)));
}

}  // namespace KW
