#pragma once

namespace KW {

/// A small random source whose seed fixes its sequence, for orders that should look mixed but stay the same.
class KWRandom {
public:
    /// Seeded with the millisecond of the device's clock.
    KWRandom();
    explicit KWRandom(int seed) : Seed(seed) {}

    /// The next draw, in [0, 1).
    float Random();
    float Value() { return Random(); }
    float Range(float min, float max);
    /// Below `max`, unless that is not above `min`.
    int Range(int min, int max);

    int Seed;  ///< Goes up by one with each draw.
};

}  // namespace KW
