/*
 * Keeps one random generator behind free functions, so that their draws share a single sequence
 * and the same seed brings the same draws again.
 */
#include "game/matchsetup/GameRandom.h"

#include "engine/core/Global.h"
#include "engine/core/Random.h"

namespace Brim::GameRandom {
namespace {

struct Stream {
    Engine::Random random{42};
};

Engine::Global<Stream> g_stream;

}  // namespace

float Value() { return g_stream->random.NextFloat(); }

int Range(int min, int max) { return g_stream->random.Range(min, max); }

void InitState(std::uint64_t seed) { g_stream->random.Seed(seed); }

}  // namespace Brim::GameRandom
