#pragma once

#include <cstdint>

namespace Engine {

class Texture;

/// Bytes of all the texture's levels.
std::int64_t MemorySize(const Texture& texture);
/// The same for all textures together, render textures aside.
std::int64_t TextureMemoryInUse();

}  // namespace Engine
