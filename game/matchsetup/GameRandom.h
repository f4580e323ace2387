#pragma once

#include <cstdint>

/// The match's own random stream, which no other draw moves. It starts from a fixed seed and runs on between matches.
namespace Brim::GameRandom {

/// From 0 to 1.
float Value();
/// From `min` up to, but not including, `max`.
int Range(int min, int max);
void InitState(std::uint64_t seed);

}  // namespace Brim::GameRandom
